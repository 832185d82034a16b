# The page archive: every file under resources/ packed into a zip at build time and
# embedded in the library (read-only data, no copy at run time).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE QV_RESOURCE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set(QV_PAGE_ARCHIVE ${CMAKE_BINARY_DIR}/generated/page_archive.zip)
set(QV_PAGE_ARCHIVE_SRC ${CMAKE_BINARY_DIR}/generated/page_archive_data.cpp)
# The stamp puts the archive's digest into the embedding source's text: a compiler
# cache keys on that text and would otherwise hand back an object with an older archive.
set(QV_PAGE_ARCHIVE_STAMP ${CMAKE_BINARY_DIR}/generated/page_archive_stamp.h)
add_custom_command(
  OUTPUT ${QV_PAGE_ARCHIVE} ${QV_PAGE_ARCHIVE_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/app/loaders/make_page_archive.py
          ${CMAKE_SOURCE_DIR}/resources ${QV_PAGE_ARCHIVE}
  COMMAND ${Python3_EXECUTABLE} -c
          "import hashlib,sys;d=hashlib.sha256(open(sys.argv[1],'rb').read()).hexdigest();open(sys.argv[2],'w').write('#define QV_PAGE_ARCHIVE_DIGEST \"'+d+'\"\\n')"
          ${QV_PAGE_ARCHIVE} ${QV_PAGE_ARCHIVE_STAMP}
  DEPENDS ${CMAKE_SOURCE_DIR}/app/loaders/make_page_archive.py ${QV_RESOURCE_FILES}
  COMMENT "Packing the page archive"
  VERBATIM)
file(WRITE ${QV_PAGE_ARCHIVE_SRC}.in [=[
// Generated: the page archive embedded with .incbin.
#include <cstddef>
#include "page_archive_stamp.h"
[[maybe_unused]] static const char kPageArchiveDigest[] = QV_PAGE_ARCHIVE_DIGEST;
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
# Out of the unity batches: a batch's object would not see the archive's dependency,
# and a changed page would not reach the library.
set_source_files_properties(${QV_PAGE_ARCHIVE_SRC} PROPERTIES OBJECT_DEPENDS "${QV_PAGE_ARCHIVE};${QV_PAGE_ARCHIVE_STAMP}"
  SKIP_UNITY_BUILD_INCLUSION ON)
add_custom_target(qv_page_archive DEPENDS ${QV_PAGE_ARCHIVE} ${QV_PAGE_ARCHIVE_STAMP})
target_sources(${tgt} PRIVATE ${QV_PAGE_ARCHIVE_SRC})
add_dependencies(${tgt} qv_page_archive)
include(${CMAKE_SOURCE_DIR}/app/entry/server_settings.cmake)
