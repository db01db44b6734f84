target_sources(VelQtLib PRIVATE
)
