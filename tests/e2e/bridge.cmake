# The page bridge in the real engine: a test page driven through WebDriver, a program folder with stand-in
# libraries that record their calls, a helper that closes a window as its close button does, one that
# offers a file to be dragged onto the window, and the program with a key for its About box.
foreach(library Sadp HCNetSDK)
  string(TOLOWER ${library} source)
  if(library STREQUAL "HCNetSDK")
    set(source netsdk)
  endif()
  add_library(bridge_recording_${source} SHARED ${CMAKE_CURRENT_LIST_DIR}/bridge_recording_${source}.c)
  target_link_libraries(bridge_recording_${source} PRIVATE launara_sdk_headers ${CMAKE_DL_LIBS})
  # Test doubles, kept out of the program's relocatable tree.
  set_target_properties(bridge_recording_${source} PROPERTIES OUTPUT_NAME ${library}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/bridge-libs)
endforeach()

# The program with a key for the About box, which the program's own window has none for.
add_executable(bridge-about-key ${CMAKE_CURRENT_LIST_DIR}/bridge_about_key.cpp)
target_link_libraries(bridge-about-key PRIVATE launara_app)
set_target_properties(bridge-about-key PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

find_package(X11 REQUIRED)
add_executable(bridge-close-window ${CMAKE_CURRENT_LIST_DIR}/bridge_close_window.c)
target_link_libraries(bridge-close-window PRIVATE X11::X11)
set_target_properties(bridge-close-window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

pkg_check_modules(BRIDGE_DRAG_GTK REQUIRED IMPORTED_TARGET gtk+-3.0)
add_executable(bridge-drag-source ${CMAKE_CURRENT_LIST_DIR}/bridge_drag_source.c)
target_link_libraries(bridge-drag-source PRIVATE PkgConfig::BRIDGE_DRAG_GTK)
set_target_properties(bridge-drag-source PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

find_program(LAUNARA_NODE node)
if(LAUNARA_NODE)
  add_test(NAME bridge_e2e COMMAND ${LAUNARA_NODE} --test ${CMAKE_CURRENT_LIST_DIR}/bridge_test.js)
  set_tests_properties(bridge_e2e PROPERTIES
    LABELS e2e
    TIMEOUT 240
    ENVIRONMENT "${LAUNARA_E2E_SANITIZER_ENV};LAUNARA_BIN_DIR=${LAUNARA_BIN_DIR};BRIDGE_LIB_DIR=${CMAKE_CURRENT_BINARY_DIR}/bridge-libs;BRIDGE_CLOSE_WINDOW=$<TARGET_FILE:bridge-close-window>;BRIDGE_DRAG_SOURCE=$<TARGET_FILE:bridge-drag-source>;BRIDGE_ABOUT_KEY=$<TARGET_FILE:bridge-about-key>;BRIDGE_OUT_DIR=${CMAKE_BINARY_DIR}/bridge-e2e")
endif()
