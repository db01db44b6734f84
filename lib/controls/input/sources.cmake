target_sources(VelQtLib PRIVATE
    controls/input/velqinputcontrols.cpp
)
target_sources(VelQtLib PRIVATE
    controls/input/velqscrollbar.h controls/input/velqscrollbar.cpp
)
target_sources(VelQtLib PRIVATE
    controls/input/cscrollbarstyle.h controls/input/cscrollbarstyle.cpp
)
target_sources(VelQtLib PRIVATE
    controls/input/velqlineedit.h controls/input/velqlineedit.cpp
)
target_sources(VelQtLib PRIVATE
    controls/input/velqspinbox.h controls/input/velqspinbox.cpp
)
target_sources(VelQtLib PRIVATE
    controls/input/velqlcdnumber.h controls/input/velqlcdnumber.cpp
)
