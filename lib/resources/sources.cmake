target_sources(VelQtLibObjects PRIVATE
    resources/velqdiagnostics.h resources/velqdiagnostics.cpp
    resources/velqlogging_p.h resources/velqlogging.cpp
    resources/velqlimits.h
    resources/velqdocument.h resources/velqdocument.cpp
    resources/velqjson.h resources/velqjson.cpp
    resources/velqstyles.h resources/velqstyles.cpp
    resources/velqregularfile_p.h resources/velqregularfile.cpp
    resources/velqzipreader_p.h resources/velqzipreader.cpp
    resources/velqresourcemanager.h resources/velqresourcemanager.cpp
)
