# The page archive: every file under resources/ packed into a zip at build time and
# embedded in the library (read-only data, no copy at run time).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE QV_RESOURCE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set(QV_PAGE_ARCHIVE ${CMAKE_BINARY_DIR}/generated/page_archive.zip)
set(QV_PAGE_ARCHIVE_SRC ${CMAKE_BINARY_DIR}/generated/page_archive_data.cpp)
# The embedding source names the archive's digest: the .incbin'd bytes are no input
# that a compiler cache or a unity batch sees, so without it a changed archive kept
# an old object.
file(WRITE ${QV_PAGE_ARCHIVE_SRC}.in [=[
// Generated: the page archive embedded with .incbin.
#include <cstddef>
asm(".section .rodata\n"
    "# archive sha256 QV_PAGE_ARCHIVE_DIGEST\n"
    ".balign 16\n"
    ".hidden qv_page_archive_begin\n"
    ".hidden qv_page_archive_end\n"
    "qv_page_archive_begin:\n"
    ".incbin \"@QV_PAGE_ARCHIVE@\"\n"
    "qv_page_archive_end:\n"
    ".previous\n");
extern "C" const unsigned char qv_page_archive_begin[];
extern "C" const unsigned char qv_page_archive_end[];
const unsigned char* GetPageArchive(std::size_t* size) {
  *size = static_cast<std::size_t>(qv_page_archive_end - qv_page_archive_begin);
  return qv_page_archive_begin;
}
]=])
configure_file(${QV_PAGE_ARCHIVE_SRC}.in ${QV_PAGE_ARCHIVE_SRC}.tmpl @ONLY)
add_custom_command(
  OUTPUT ${QV_PAGE_ARCHIVE} ${QV_PAGE_ARCHIVE_SRC}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/app/loaders/make_page_archive.py
          ${CMAKE_SOURCE_DIR}/resources ${QV_PAGE_ARCHIVE}
  COMMAND ${CMAKE_COMMAND} -DARCHIVE=${QV_PAGE_ARCHIVE} -DTEMPLATE=${QV_PAGE_ARCHIVE_SRC}.tmpl
          -DOUT=${QV_PAGE_ARCHIVE_SRC} -P ${CMAKE_SOURCE_DIR}/app/loaders/page_archive_source.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/app/loaders/make_page_archive.py
          ${CMAKE_SOURCE_DIR}/app/loaders/page_archive_source.cmake ${QV_PAGE_ARCHIVE_SRC}.tmpl
          ${QV_RESOURCE_FILES}
  COMMENT "Packing the page archive"
  VERBATIM)
set_source_files_properties(${QV_PAGE_ARCHIVE_SRC} PROPERTIES GENERATED ON SKIP_UNITY_BUILD_INCLUSION ON)
add_custom_target(qv_page_archive DEPENDS ${QV_PAGE_ARCHIVE})
target_sources(${tgt} PRIVATE ${QV_PAGE_ARCHIVE_SRC})
add_dependencies(${tgt} qv_page_archive)
include(${CMAKE_SOURCE_DIR}/app/entry/server_settings.cmake)
