# Libraries installed from Debian packages by scripts/setup.sh.
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Iconv REQUIRED)

find_path(SOCI_INCLUDE_DIR soci/soci.h REQUIRED)
find_library(SOCI_CORE_LIBRARY soci_core REQUIRED)
find_library(SOCI_SQLITE3_LIBRARY soci_sqlite3 REQUIRED)
add_library(qv_soci INTERFACE)
target_include_directories(qv_soci SYSTEM INTERFACE ${SOCI_INCLUDE_DIR})
target_link_libraries(qv_soci INTERFACE ${SOCI_SQLITE3_LIBRARY} ${SOCI_CORE_LIBRARY} SQLite::SQLite3 ${CMAKE_DL_LIBS})
if(QV_SANITIZE)
  # Debian's SOCI does not export the type info of its internal classes, which the
  # vptr check would need.
  target_compile_options(qv_soci INTERFACE -fno-sanitize=vptr)
endif()

find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
find_library(ZINT_LIBRARY zint REQUIRED)
add_library(qv_zint INTERFACE)
target_include_directories(qv_zint SYSTEM INTERFACE ${ZINT_INCLUDE_DIR})
target_link_libraries(qv_zint INTERFACE ${ZINT_LIBRARY})

# What every area links against.
add_library(qv_deps INTERFACE)
target_include_directories(qv_deps INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(qv_deps INTERFACE
  qv_soci qv_zint ZLIB::ZLIB PNG::PNG nlohmann_json::nlohmann_json Iconv::Iconv
  Threads::Threads ${CMAKE_DL_LIBS})

# The desktop keyring (Secret Service) for remembered passwords.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
target_link_libraries(qv_deps INTERFACE PkgConfig::LIBSECRET)

# Whole-buffer inflate of the dti client's compressed replies; linked in, so
# start-up loads no further library.
find_path(QV_LIBDEFLATE_INCLUDE libdeflate.h REQUIRED)
find_library(QV_LIBDEFLATE NAMES libdeflate.a deflate REQUIRED)
target_include_directories(qv_deps INTERFACE ${QV_LIBDEFLATE_INCLUDE})
target_link_libraries(qv_deps INTERFACE ${QV_LIBDEFLATE})

# HTTP clients (libcurl, OpenSSL flavour; the extra CA goes into OpenSSL's store).
# libcurl is opened on its first call (platform/ondemand/): only its headers here.
pkg_check_modules(LIBCURL REQUIRED libcurl)
find_package(OpenSSL REQUIRED)
target_include_directories(qv_deps SYSTEM INTERFACE ${LIBCURL_INCLUDE_DIRS})
target_link_libraries(qv_deps INTERFACE OpenSSL::SSL)

# Build steps and tests start Python often: take the system interpreter, since a
# version manager's shim found first on PATH costs about half a second per start.
if(NOT Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "Python 3 of the build steps and tests")
endif()
