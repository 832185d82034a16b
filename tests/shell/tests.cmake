# Included from tests/CMakeLists.txt for test_shell: the update tests sign their
# libraries with the launcher tests' test key.
target_sources(test_shell PRIVATE ${CMAKE_SOURCE_DIR}/tests/launcher/test_signing.cpp)
