target_sources(VelQtLib PRIVATE
    resources/velqjson.h resources/velqjson.cpp
)
