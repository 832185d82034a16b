# SOCI's SQLite header reads <sqlite3.h> inside a namespace of its own, which finds
# nothing when another source of the same unity batch has read it before.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/widgets/pcd_test.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
