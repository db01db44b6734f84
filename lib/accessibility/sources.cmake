target_sources(VelQtLib PRIVATE
    accessibility/velqaccessiblefactory_p.h accessibility/velqaccessiblefactory.cpp
    accessibility/velqaccessiblewidgets_p.h accessibility/velqaccessiblewidgets.cpp
    accessibility/velqaccessiblegrid_p.h accessibility/velqaccessiblegrid.cpp
)
