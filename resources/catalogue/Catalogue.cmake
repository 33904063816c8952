# The seed catalogue database: cataloguedb writes apps.sqlite from the schema, the app table and
# the seed rows into the staging folder, where bundlezip packs it as DefaultResources_db.zip.
# Defines catalogue_db, the staged file, for the archive step to depend on.
add_executable(cataloguedb ${CMAKE_CURRENT_SOURCE_DIR}/packer/cataloguedb.cpp)
target_link_libraries(cataloguedb PRIVATE SQLite::SQLite3)
target_compile_options(cataloguedb PRIVATE -fno-sanitize=all -O2)
target_link_options(cataloguedb PRIVATE -fno-sanitize=all)
set_target_properties(cataloguedb PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

set(catalogue_sources ${CMAKE_CURRENT_SOURCE_DIR}/catalogue/schema.sql
  ${CMAKE_CURRENT_SOURCE_DIR}/catalogue/apps.tsv ${CMAKE_CURRENT_SOURCE_DIR}/catalogue/seed.sql)
set(catalogue_db ${APPBOX_STAGING_DIR}/DefaultResources_db.zip/apps.sqlite)
add_custom_command(OUTPUT ${catalogue_db}
  COMMAND $<TARGET_FILE:cataloguedb> ${catalogue_sources} ${catalogue_db}
  DEPENDS cataloguedb ${catalogue_sources}
  COMMENT "Writing the seed catalogue"
  VERBATIM)
