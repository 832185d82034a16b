# The reload test loads the built library by its full path.
add_dependencies(test_app Quorvane)
target_compile_definitions(test_app PRIVATE QV_LIBRARY_PATH="$<TARGET_FILE:Quorvane>")
# Real windows under Xvfb: their own process, since the toolkit starts once per process.
# Each entry is dealt out to shards (gtest's own sharding), each shard a process with its
# own Xvfb (-displayfd), window manager and database, so that they run side by side.
# Each shard also fails on a toolkit warning in the run's output (see
# tests/support/run_display_cases.sh). COST puts the long ones first in a parallel run.
set(QV_DISPLAY_ENV "QV_XVFB_TEST=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/display_lsan.supp")
function(qv_display_entry name shards cost filter)
  cmake_parse_arguments(E "WM;DB;PLAIN" "" "" ${ARGN})
  set(env ${QV_DISPLAY_ENV})
  if(E_WM)
    list(APPEND env QV_XVFB_WM=openbox)
  endif()
  if(E_PLAIN)
    set(command $<TARGET_FILE:test_app> --gtest_filter=${filter} --gtest_brief=1)
  else()
    set(command sh ${CMAKE_SOURCE_DIR}/tests/support/run_display_cases.sh $<TARGET_FILE:test_app> ${filter})
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    set(t ${name}_${i})
    if(shards EQUAL 1)
      set(t ${name})
    endif()
    add_test(NAME ${t} COMMAND ${command})
    # Half a processor's share (scripts/test.sh): a shard mostly waits for its windows,
    # and one of the few displays a run can hold in memory at once.
    set_tests_properties(${t} PROPERTIES TIMEOUT 900 COST ${cost} RESOURCE_GROUPS "cpus:1,displays:1" ENVIRONMENT
      "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
    if(E_DB)
      set_tests_properties(${t} PROPERTIES FIXTURES_REQUIRED server_db)
      set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT QV_TEST_DB_FRESH=1)
    endif()
  endforeach()
endfunction()
# Twice: on the bare server, and under a real window manager as on a desktop.
qv_display_entry(app_display 3 60 DisplayXvfb.*)
qv_display_entry(app_display_wm 3 60 DisplayXvfb.* WM)
# Business windows worked with the keyboard and the pointer, under the window manager.
qv_display_entry(app_display_work 2 50 DisplayXvfbWork.* WM DB)
# A new user's purchase order on a laptop's screen.
qv_display_entry(app_display_purchase 2 50 DisplayXvfbPurchase.* WM DB)
target_link_libraries(test_app PRIVATE X11)
# Those cases only skip in the headless entries.
set(QV_TEST_FILTER "-DisplayXvfb.*:DisplayXvfbWork.*:DisplayXvfbPurchase.*:WindowGallery*.*:CupsPrintingXvfb.*:TheWarehouseDay.*")
# The display tests drive the toolkit half in this process: its objects are linked in.
target_link_libraries(test_app PRIVATE qv_display_toolkit)
# Xlib's macros (None, Status, Success...) would rename what later sources of a unity
# batch declare.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/app/display_xvfb_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/display_work_xvfb_test.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Every registered window on a laptop-sized screen under a window manager (a case per
# window, and the cases of each subject in window_gallery_<subject>_test.cpp), on the
# process's private MariaDB; screenshots go to build/gallery.
set(QV_GALLERY_SHARDS 8 CACHE STRING "ctest entries the window gallery's cases are dealt out to")
qv_display_entry(app_gallery ${QV_GALLERY_SHARDS} 80 WindowGallery*.* WM DB PLAIN)
# The gallery's files share no batch with the other test files, and the one that
# includes Xlib (its macros) none at all. Most of each of the others is the fixture's
# inline code, so they are batched among themselves, a few per batch (four of them:
# 12.8 s apart, 6.0 s as one): one batch of them all would be the one slow file they
# were. Groups keep the other sources' batches as they were.
file(GLOB QV_GALLERY_SRCS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/window_gallery_*.cpp)
set(QV_GALLERY_XLIB_SRC ${CMAKE_CURRENT_SOURCE_DIR}/app/window_gallery_orders_test.cpp)
set_source_files_properties(${QV_GALLERY_XLIB_SRC} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
if(QV_UNITY)
  set_target_properties(test_app PROPERTIES UNITY_BUILD_MODE GROUP)
  get_target_property(_qv_app_srcs test_app SOURCES)
  set(_qv_plain 0)
  set(_qv_gallery 0)
  foreach(src ${_qv_app_srcs})
    get_source_file_property(_qv_skip ${src} SKIP_UNITY_BUILD_INCLUSION)
    if(NOT src MATCHES "\\.cpp$" OR _qv_skip)
      continue()
    endif()
    if(src IN_LIST QV_GALLERY_SRCS)
      math(EXPR _qv_batch "${_qv_gallery} / 8")
      set_source_files_properties(${src} PROPERTIES UNITY_GROUP gallery_${_qv_batch})
      math(EXPR _qv_gallery "${_qv_gallery} + 1")
    else()
      math(EXPR _qv_batch "${_qv_plain} / ${QV_TEST_UNITY_BATCH_SIZE}")
      set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${_qv_batch})
      math(EXPR _qv_plain "${_qv_plain} + 1")
    endif()
  endforeach()
endif()
# Printing from the desks to a real CUPS queue: each shard starts its own cupsd
# (tests/support/cups_server.h) beside its X server and database.
qv_display_entry(app_gallery_cups 2 40 CupsPrintingXvfb.* WM DB PLAIN)
# One order through the warehouse day, from review to shipped, with the stock of the day.
qv_display_entry(app_gallery_day 1 40 TheWarehouseDay.* WM DB PLAIN)
# Without a window manager nothing but the program keeps a window within the screen.
qv_display_entry(app_gallery_bare 1 10 WindowGallery.AWindowSizedForALargerScreen* DB PLAIN)
