target_sources(VelQtLib PRIVATE
    resources/velqdiagnostics.h resources/velqdiagnostics.cpp
    resources/velqlogging.h resources/velqlogging.cpp
    resources/velqjson.h resources/velqjson.cpp
    resources/velqstyles.h resources/velqstyles.cpp
    resources/velqregularfile.h resources/velqregularfile.cpp
    resources/velqzipreader.h resources/velqzipreader.cpp
    resources/velqresourcemanager.h resources/velqresourcemanager.cpp
)
