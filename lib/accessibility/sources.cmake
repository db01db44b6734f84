target_sources(VelQtLibObjects PRIVATE
    accessibility/velqaccessiblefactory_p.h accessibility/velqaccessiblefactory.cpp
    accessibility/velqaccessibleitem_p.h accessibility/velqaccessibleitem.cpp
    accessibility/velqaccessiblewidgets_p.h accessibility/velqaccessiblewidgets.cpp
    accessibility/velqaccessiblegrid_p.h accessibility/velqaccessiblegrid.cpp
)
