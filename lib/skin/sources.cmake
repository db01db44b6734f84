target_sources(VelQtLibObjects PRIVATE
    skin/velqstyleslots.h skin/velqstyleslots.cpp
)
target_sources(VelQtLibObjects PRIVATE
    skin/velqcontrolbaseimpl.h skin/velqcontrolbaseimpl.cpp
    skin/velqskinpainter.h skin/velqskinpainter.cpp
)
