target_sources(VelQtLib PRIVATE
    controls/views/velqviewcontrols.cpp
)
