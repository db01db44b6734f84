target_sources(VelQtLibObjects PRIVATE
    controls/views/velqviewcontrols.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/views/velqscrollareasupport.h controls/views/velqscrollareasupport.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/views/velqlistview.h controls/views/velqlistview.cpp
    controls/views/velqlist.h controls/views/velqlist.cpp controls/views/velqrowpainting_p.h
    controls/views/velqtreeview.h controls/views/velqtreeview.cpp
    controls/views/velqcombobox.h controls/views/velqcombobox.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/views/velqtableview.h controls/views/velqtableview.cpp
)
