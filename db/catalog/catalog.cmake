# Statement catalog: checks the data files under db/catalog/ and compiles them into
# a sorted constant table linked into the db area (target ${tgt}).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(qv_catalog_dir ${CMAKE_SOURCE_DIR}/db/catalog)
file(GLOB qv_catalog_records CONFIGURE_DEPENDS ${qv_catalog_dir}/records/*.json)
set(qv_catalog_out ${CMAKE_BINARY_DIR}/generated/db/catalog/catalog_table_data.cpp)
add_custom_command(
  OUTPUT ${qv_catalog_out}
  COMMAND ${Python3_EXECUTABLE} ${qv_catalog_dir}/build_catalog.py --dir ${qv_catalog_dir} --out ${qv_catalog_out}
  DEPENDS ${qv_catalog_dir}/build_catalog.py ${qv_catalog_dir}/keys.txt
          ${qv_catalog_dir}/transform_names.json ${qv_catalog_records}
  COMMENT "Checking and compiling the statement catalog"
  VERBATIM)
target_sources(${tgt} PRIVATE ${qv_catalog_out})
