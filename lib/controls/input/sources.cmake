target_sources(VelQtLibObjects PRIVATE
    controls/input/velqinputcontrols.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/input/velqscrollbar.h controls/input/velqscrollbar.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/input/velqslider.h controls/input/velqslider.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/input/velqprogressbar.h controls/input/velqprogressbar.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/input/velqrangefill_p.h
)
target_sources(VelQtLibObjects PRIVATE
    controls/input/cscrollbarstyle_p.h controls/input/cscrollbarstyle.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/input/velqswitch.h controls/input/velqswitch.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/input/velqtextedit.h controls/input/velqtextedit.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/input/velqlineedit.h controls/input/velqlineedit.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/input/velqspinbox.h controls/input/velqspinbox.cpp
)
target_sources(VelQtLibObjects PRIVATE
    controls/input/velqlcdnumber.h controls/input/velqlcdnumber.cpp
)
