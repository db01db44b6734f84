target_sources(VelQtLib PRIVATE
    controls/containers/velqcontainercontrols.cpp
)
