find_package(Python3 REQUIRED COMPONENTS Interpreter)
target_compile_definitions(test_db PRIVATE QV_PYTHON="${Python3_EXECUTABLE}")
