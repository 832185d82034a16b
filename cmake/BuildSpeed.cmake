# What keeps a clean build fast as the code grows; none of it changes what is built.
#
# - ccache when installed (the cache may be shared between checkouts), with the
#   sloppiness precompiled headers need to be cached at all.
# - lld as the linker (QV_LINKER).
# - One precompiled header for every benchmark (bench/CMakeLists.txt): their compile
#   is mostly reading headers, unlike the areas'.
# - Precompiled headers (QV_PCH, to try): the standard library, SOCI and, above platform/,
#   the engine, window system and database adapter headers for every area; the
#   same with GoogleTest, compiled once with qv_test_support, for every test program.
# - Unity builds (QV_UNITY): the areas' and test programs' sources compiled in
#   batches, so two sources must not define one file-local name (two
#   anonymous-namespace helpers of one name, say): rename it or use the shared one.
#   A file that cannot share a batch (it includes Xlib, whose macros rename what
#   follows it) opts out in its area's area.cmake or tests/<area>/tests.cmake:
#     set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
#   New files need nothing: the areas and test folders are globbed.
#   Measured without ccache at -j3, one run: the library's areas (55,333 lines) took
#   745 CPU-seconds plain and 368 in batches (13.5 and 6.7 per 1,000 lines). On by
#   default: every program builds and every test passes built that way. A fresh
#   file-local name that clashes in a batch fails the default build at once.
# Off by default: on a sample of area sources compiled both ways in one run the
# precompiled headers saved nothing (91.5 s without, 94.8 s with): the time goes to
# optimising and debug data, not to reading headers.
option(QV_PCH "Precompiled headers for the areas and the test programs" OFF)

# Debug data: most of an optimised compile's time goes to it. The library ships its
# line tables (libQuorvane.so.debug names function, file and line in a crash report);
# QV_DEBUG_INFO=full keeps variables and types for a debugger, at about a third more
# compile time. Test and benchmark programs are linked without debug data, so their
# sources are compiled without it (QV_TEST_DEBUG=ON in tests/CMakeLists.txt keeps it).
set(QV_DEBUG_INFO lines CACHE STRING "Debug data of an optimised build: lines or full")
set_property(CACHE QV_DEBUG_INFO PROPERTY STRINGS lines full)
if(QV_DEBUG_INFO STREQUAL "lines")
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()
option(QV_UNITY "Unity builds of the areas and the test programs" ON)
# Each batch parses the shared headers and compiles the inline and template code its
# sources use once (the strings, JSON, SOCI and engine templates every area file
# instantiates), so larger batches repeat less of it. Area batches without ccache, one
# run on a busy machine, two of 8 against one of 16: 13.5 s against 10.1 (goods),
# 15.0/10.9 (stock), 14.5/10.3 (orders), 13.2/11.9 (services). An edited file
# recompiles its whole batch: for many small edits, configure a build folder of your
# own with smaller batches (-DQV_UNITY_BATCH_SIZE=8).
set(QV_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")
# Test code is compiled without optimising, so a batch's time is mostly the headers its
# sources share: larger batches read them fewer times.
set(QV_TEST_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch of a test program")

# GCC collects its garbage each time its heap grows by a third past 128 MB: on the
# larger batches about a twentieth of the compile (an area batch 42.3 s -> 40.3 s, a
# test batch 18.8 s -> 17.6 s, at 1.33 GB instead of 0.98 GB at most). A 1 GB heap
# before the first collection; the code made is the same.
option(QV_COMPILER_HEAP "Let GCC grow its heap to 1 GB before collecting" ON)
if(QV_COMPILER_HEAP AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:--param ggc-min-expand=100 --param ggc-min-heapsize=1048576>")
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # The benchmarks always use a precompiled header, which ccache caches only this way.
  set(_qv_launcher ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_qv_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_qv_launcher})
endif()

# lld links a test program in about a fifth of the default linker's time, and the
# benchmarks, each linking every area, in about a quarter: most of a two-core CI
# machine's link time. QV_LINKER=default keeps the system's linker.
set(QV_LINKER lld CACHE STRING "Linker: lld or default")
set_property(CACHE QV_LINKER PROPERTY STRINGS lld default)
if(QV_LINKER STREQUAL "lld")
  find_program(QV_LLD_PROGRAM ld.lld)
  if(QV_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  else()
    message(WARNING "ld.lld not found (scripts/setup.sh installs it): the default linker is used")
  endif()
endif()

set(QV_PCH_STD
  <algorithm> <atomic> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <cwchar> <cwctype>
  <filesystem> <functional> <map> <memory> <mutex> <optional> <set> <stdexcept> <string>
  <string_view> <thread> <unordered_map> <vector> <soci/soci.h>)
set(QV_PCH_ENGINE
  ${CMAKE_SOURCE_DIR}/platform/win/win.h
  ${CMAKE_SOURCE_DIR}/platform/htmlayout/dom.h
  ${CMAKE_SOURCE_DIR}/db/soci/soci_adapter.h)

# qv_speed_up_areas(<area target>...): after the areas are made.
function(qv_speed_up_areas)
  foreach(tgt ${ARGN})
    if(QV_PCH)
      if(tgt STREQUAL "qv_platform" OR tgt STREQUAL "qv_db" OR tgt STREQUAL "qv_display_toolkit")
        target_precompile_headers(${tgt} PRIVATE ${QV_PCH_STD})
      else()
        target_precompile_headers(${tgt} PRIVATE ${QV_PCH_STD} ${QV_PCH_ENGINE})
      endif()
    endif()
    if(QV_UNITY)
      set_target_properties(${tgt} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH_SIZE})
    endif()
  endforeach()
endfunction()

# qv_test_code_options(<target>...): test code is checked, not timed. Optimising it
# took two thirds of a test batch's compile (a batch: 50 s at -O2 -g, 18 s at -Og,
# 14 s at -O0, parsing about 6 s of each); what it calls in the areas stays optimised.
function(qv_test_code_options)
  if(QV_FUZZ)
    return()
  endif()
  foreach(tgt ${ARGN})
    if(QV_TEST_DEBUG)
      target_compile_options(${tgt} PRIVATE -Og -g)
    else()
      target_compile_options(${tgt} PRIVATE -O0 -g0)
    endif()
  endforeach()
endfunction()

# qv_speed_up_tests(<test support target> <test program>...)
# A test source's compile at -O0 is almost all reading headers (the window gallery's
# fixture alone: 6.5 of a gallery file's 9 s), so the test programs share one
# precompiled header of the standard library, GoogleTest and the engine, built by a
# program of their own with their options (a header precompiled for the optimised
# support library would be refused at -O0); test_app's has the gallery's fixture.
option(QV_TEST_PCH "Precompiled headers for the test programs" ON)
function(qv_speed_up_tests support)
  if(QV_PCH OR QV_TEST_PCH)
    add_executable(test_pch_host ${CMAKE_SOURCE_DIR}/tests/pch_host.cpp)
    target_link_libraries(test_pch_host PRIVATE ${support})
    target_precompile_headers(test_pch_host PRIVATE ${QV_PCH_STD} ${QV_PCH_ENGINE} <gtest/gtest.h> <gmock/gmock.h>)
    qv_test_code_options(test_pch_host)
    foreach(tgt ${ARGN})
      if(tgt STREQUAL "test_app")
        target_precompile_headers(${tgt} PRIVATE ${QV_PCH_STD} <gtest/gtest.h>
          ${CMAKE_SOURCE_DIR}/tests/app/window_gallery_fixture.h)
      else()
        target_precompile_headers(${tgt} REUSE_FROM test_pch_host)
      endif()
    endforeach()
  endif()
  if(QV_UNITY)
    # Not the support library: programs that link only some of its objects (the
    # developer's server) would pull whole batches and their unresolved references.
    set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QV_TEST_UNITY_BATCH_SIZE})
  endif()
endfunction()
