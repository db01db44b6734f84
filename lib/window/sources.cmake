target_sources(VelQtLib PRIVATE
    window/velqwindow.h
    window/velqwindow.cpp
)
