target_sources(VelQtLib PRIVATE
    controls/views/velqviewcontrols.cpp
)
target_sources(VelQtLib PRIVATE
    controls/views/velqscrollareasupport.h controls/views/velqscrollareasupport.cpp
)
