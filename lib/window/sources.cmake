target_sources(VelQtLibObjects PRIVATE
    window/velqwindow.h
    window/velqwindow.cpp
)
