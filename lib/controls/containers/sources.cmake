target_sources(VelQtLib PRIVATE
    controls/containers/velqcontainercontrols.cpp
)
target_sources(VelQtLib PRIVATE
    controls/containers/velqgroupbox.h controls/containers/velqgroupbox.cpp
)
