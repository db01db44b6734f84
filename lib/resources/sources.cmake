target_sources(VelQtLib PRIVATE
    resources/velqdiagnostics.h resources/velqdiagnostics.cpp
    resources/velqlogging.h resources/velqlogging_p.h resources/velqlogging.cpp
    resources/velqlimits.h
    resources/velqdocument.h resources/velqdocument.cpp
    resources/velqjson.h resources/velqjson.cpp
    resources/velqstyles.h resources/velqstyles.cpp
    resources/velqregularfile.h resources/velqregularfile.cpp
    resources/velqzipreader.h resources/velqzipreader.cpp
    resources/velqresourcemanager.h resources/velqresourcemanager.cpp
)
