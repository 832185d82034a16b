# The reload test loads the built library by its full path.
add_dependencies(test_app Quorvane)
target_compile_definitions(test_app PRIVATE QV_LIBRARY_PATH="$<TARGET_FILE:Quorvane>")
