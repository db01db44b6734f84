target_sources(VelQtLib PRIVATE
    skin/velqstyleslots.h skin/velqstyleslots.cpp
)
target_sources(VelQtLib PRIVATE
    skin/velqcontrolbaseimpl.h skin/velqcontrolbaseimpl.cpp
    skin/velqskinpainter.cpp
)
