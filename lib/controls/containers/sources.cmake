target_sources(VelQtLibObjects PRIVATE
    controls/containers/velqcontainercontrols.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/containers/velqgroupbox.h controls/containers/velqgroupbox.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/containers/velqtabwidget.h controls/containers/velqtabwidget.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/containers/velqmenubar.h controls/containers/velqmenubar.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/containers/velqcanvas.h controls/containers/velqcanvas.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/containers/velqsplitter.h controls/containers/velqsplitter.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/containers/velqscrollview.h controls/containers/velqscrollview.cpp
)
