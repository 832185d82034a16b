# The reload test loads the built library by its full path.
add_dependencies(test_app Quorvane)
target_compile_definitions(test_app PRIVATE QV_LIBRARY_PATH="$<TARGET_FILE:Quorvane>")
# Real windows under Xvfb: their own process, since the toolkit starts once per process.
# Twice: on the bare server, and under a real window manager as on a desktop.
# Each entry also fails on a toolkit warning in the run's output (see
# tests/support/run_display_cases.sh).
add_test(NAME app_display COMMAND sh ${CMAKE_SOURCE_DIR}/tests/support/run_display_cases.sh $<TARGET_FILE:test_app>
  DisplayXvfb.*)
set_tests_properties(app_display PROPERTIES TIMEOUT 600 ENVIRONMENT
  "QV_XVFB_TEST=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/display_lsan.supp")
add_test(NAME app_display_wm COMMAND sh ${CMAKE_SOURCE_DIR}/tests/support/run_display_cases.sh $<TARGET_FILE:test_app>
  DisplayXvfb.*)
set_tests_properties(app_display_wm PROPERTIES TIMEOUT 600 ENVIRONMENT
  "QV_XVFB_TEST=1;QV_XVFB_WM=openbox;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/display_lsan.supp")
# The window manager answers late on a loaded machine, and the cases wait for its
# answers: alone, a parallel run does not starve it.
set_tests_properties(app_display_wm PROPERTIES RUN_SERIAL TRUE)
# Business windows worked with the keyboard and the pointer, under the window manager.
add_test(NAME app_display_work COMMAND sh ${CMAKE_SOURCE_DIR}/tests/support/run_display_cases.sh $<TARGET_FILE:test_app>
  DisplayXvfbWork.*)
set_tests_properties(app_display_work PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE ENVIRONMENT
  "QV_XVFB_TEST=1;QV_XVFB_WM=openbox;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/display_lsan.supp")
# A new user's purchase order on a laptop's screen, on the server cases' private MariaDB.
add_test(NAME app_display_purchase COMMAND sh ${CMAKE_SOURCE_DIR}/tests/support/run_display_cases.sh
  $<TARGET_FILE:test_app> DisplayXvfbPurchase.*)
set_tests_properties(app_display_purchase PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE FIXTURES_REQUIRED server_db
  RESOURCE_LOCK server_db ENVIRONMENT
  "QV_XVFB_TEST=1;QV_XVFB_WM=openbox;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/display_lsan.supp")
target_link_libraries(test_app PRIVATE X11)
# Those cases only skip in the headless entries.
set(QV_TEST_FILTER "-DisplayXvfb.*:DisplayXvfbWork.*:DisplayXvfbPurchase.*:WindowGallery.*")
# The display tests drive the toolkit half in this process: its objects are linked in.
target_link_libraries(test_app PRIVATE qv_display_toolkit)
# Xlib's macros (None, Status, Success...) would rename what later sources of a unity
# batch declare.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/app/display_xvfb_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/app/display_work_xvfb_test.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Every registered window on a laptop-sized screen under a window manager, on the
# server cases' private MariaDB (their fixture starts and stops it); screenshots go to
# build/gallery.
target_compile_definitions(test_app PRIVATE QV_GALLERY_DEVDB="${CMAKE_BINARY_DIR}/test-devdb")
add_test(NAME app_gallery COMMAND $<TARGET_FILE:test_app> --gtest_filter=WindowGallery.* --gtest_brief=1)
set_tests_properties(app_gallery PROPERTIES TIMEOUT 1800 RUN_SERIAL TRUE FIXTURES_REQUIRED server_db
  RESOURCE_LOCK server_db ENVIRONMENT
  "QV_XVFB_TEST=1;QV_XVFB_WM=openbox;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/display_lsan.supp")
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/app/window_gallery_test.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Without a window manager nothing but the program keeps a window within the screen.
add_test(NAME app_gallery_bare COMMAND $<TARGET_FILE:test_app>
  --gtest_filter=WindowGallery.AWindowSizedForALargerScreen* --gtest_brief=1)
set_tests_properties(app_gallery_bare PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE FIXTURES_REQUIRED server_db
  RESOURCE_LOCK server_db ENVIRONMENT
  "QV_XVFB_TEST=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/display_lsan.supp")
