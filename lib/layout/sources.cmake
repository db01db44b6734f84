target_sources(VelQtLib PRIVATE
    layout/velqcontrol.h layout/velqcontrolcreator.h
)
