# The display module libQuorvaneDisplay.so: the toolkit half of platform/display
# (qv_display_toolkit, see platform/area.cmake), loaded by the library only when a
# display is used, by full path beside it and after its signature verified
# (platform/display/display_module.h).
#
# The module calls into the library through a table: the library's functions its
# objects use are listed at build time; the module gets a stub per function and the
# library the table (qv_display_host, part of every program that links the areas).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QV_DISPLAY_GEN ${CMAKE_BINARY_DIR}/generated/display_module)
add_custom_command(
  OUTPUT ${QV_DISPLAY_GEN}/module_imports.cpp ${QV_DISPLAY_GEN}/host_table.cpp
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/display_module_imports.py ${CMAKE_NM} ${QV_DISPLAY_GEN}
          --module $<TARGET_OBJECTS:qv_display_toolkit> --host $<TARGET_OBJECTS:qv_platform>
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/display_module_imports.py qv_display_toolkit qv_platform
          $<TARGET_OBJECTS:qv_display_toolkit> $<TARGET_OBJECTS:qv_platform>
  COMMENT "Listing the library's functions the display module calls"
  COMMAND_EXPAND_LISTS
  VERBATIM)

add_library(qv_display_host OBJECT ${QV_DISPLAY_GEN}/host_table.cpp)
set_target_properties(qv_display_host PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
list(APPEND QV_AREA_TARGETS qv_display_host)
list(APPEND QV_AREA_OBJECTS_GENEX $<TARGET_OBJECTS:qv_display_host>)

add_library(QuorvaneDisplay MODULE ${QV_DISPLAY_GEN}/module_imports.cpp)
# The toolkit objects and, through them, the toolkit's libraries.
target_link_libraries(QuorvaneDisplay PRIVATE qv_display_toolkit)
set_target_properties(QuorvaneDisplay PROPERTIES OUTPUT_NAME QuorvaneDisplay PREFIX lib
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/display/module_exports.map)
# Every call into the library must have its stub; only the toolkit's libraries are needed.
target_link_options(QuorvaneDisplay PRIVATE -Wl,--no-undefined -Wl,--as-needed
  -Wl,--version-script=${CMAKE_SOURCE_DIR}/platform/display/module_exports.map)
# Shipped like the library: debug data beside it, the signature over the rest. A
# build with the TEST file-signing key signs the module where it is built, so that the
# built library beside it (which the tests load) can use it; with another key the
# maker signs it.
set(QV_TEST_SIGNING_KEY_FILE ${CMAKE_SOURCE_DIR}/tests/data/launcher/test_signing_key.txt)
set(_qv_sign_module "")
if(QV_FILE_SIGNING_TEST_KEY)
  set(_qv_sign_module COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/launcher/sign_with_test_key.py
      ${QV_TEST_SIGNING_KEY_FILE} $<TARGET_FILE:QuorvaneDisplay> $<TARGET_FILE:QuorvaneDisplay>)
endif()
add_custom_command(TARGET QuorvaneDisplay POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:QuorvaneDisplay> $<TARGET_FILE:QuorvaneDisplay>.debug
  COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=$<TARGET_FILE:QuorvaneDisplay>.debug $<TARGET_FILE:QuorvaneDisplay>
  ${_qv_sign_module}
  VERBATIM)
