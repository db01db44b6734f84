target_sources(VelQtLibObjects PRIVATE
    controls/basic/velqbasiccontrols.cpp
    controls/basic/velqcontainer.h controls/basic/velqcontainer.cpp
    controls/basic/velqbasicshared_p.h
    controls/basic/velqpushbutton.h controls/basic/velqpushbutton.cpp
    controls/basic/velqlabel.h controls/basic/velqlabel.cpp
    controls/basic/velqcheckbox.h controls/basic/velqcheckbox.cpp
    controls/basic/velqradiobutton.h controls/basic/velqradiobutton.cpp
    controls/basic/velqimage.h controls/basic/velqimage.cpp
    controls/basic/velqlabelex.h controls/basic/velqlabelex.cpp
)
