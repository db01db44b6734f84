target_sources(VelQtLib PRIVATE
    controls/containers/velqcontainercontrols.cpp
)
target_sources(VelQtLib PRIVATE
    controls/containers/velqscrollview.h controls/containers/velqscrollview.cpp
)
