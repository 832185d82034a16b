# The page archive: every file under resources/ packed into a zip at build time and
# embedded in the library (read-only data, no copy at run time).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE QV_RESOURCE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set(QV_PAGE_ARCHIVE ${CMAKE_BINARY_DIR}/generated/page_archive.zip)
set(QV_PAGE_ARCHIVE_SRC ${CMAKE_BINARY_DIR}/generated/page_archive_data.cpp)
add_custom_command(
  OUTPUT ${QV_PAGE_ARCHIVE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/app/loaders/make_page_archive.py
          ${CMAKE_SOURCE_DIR}/resources ${QV_PAGE_ARCHIVE}
  DEPENDS ${CMAKE_SOURCE_DIR}/app/loaders/make_page_archive.py ${QV_RESOURCE_FILES}
  COMMENT "Packing the page archive"
  VERBATIM)
file(WRITE ${QV_PAGE_ARCHIVE_SRC}.in [=[
// Generated: the page archive embedded with .incbin.
#include <cstddef>
asm(".section .rodata\n"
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
configure_file(${QV_PAGE_ARCHIVE_SRC}.in ${QV_PAGE_ARCHIVE_SRC} @ONLY)
# Outside the unity batches: a batch does not take its members' OBJECT_DEPENDS, so a
# changed page would otherwise leave the old archive embedded.
set_source_files_properties(${QV_PAGE_ARCHIVE_SRC} PROPERTIES OBJECT_DEPENDS ${QV_PAGE_ARCHIVE}
                                                             SKIP_UNITY_BUILD_INCLUSION ON)
add_custom_target(qv_page_archive DEPENDS ${QV_PAGE_ARCHIVE})
target_sources(${tgt} PRIVATE ${QV_PAGE_ARCHIVE_SRC})
add_dependencies(${tgt} qv_page_archive)
include(${CMAKE_SOURCE_DIR}/app/entry/server_settings.cmake)
