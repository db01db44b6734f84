target_sources(VelQtLib PRIVATE
    controls/basic/velqbasiccontrols.cpp
    controls/basic/velqcontainer.h controls/basic/velqcontainer.cpp
)
