target_sources(VelQtLib PRIVATE
    controls/input/velqinputcontrols.cpp
)
