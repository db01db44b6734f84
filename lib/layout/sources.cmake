target_sources(VelQtLibObjects PRIVATE
    layout/ivelqcontrolbase.h
    layout/ivelqcontrolbase.cpp
    layout/velqcontrol.h
    layout/velqcontrolbase.h
    layout/velqcontrolbase.cpp
    layout/velqcontrolcreator.h
    layout/velqcontrolregistry.h
    layout/velqcontrolregistry_p.h
    layout/velqcontrolregistry.cpp
    layout/velqlayoutloader.h
    layout/velqlayoutloader.cpp
)
