# The page host's figures in the real engine: round trip, start-up and memory (run under xvfb-run).
add_executable(bridge_figures ${CMAKE_CURRENT_LIST_DIR}/bridge_figures.cpp)
target_link_libraries(bridge_figures PRIVATE launara_platform)
pkg_check_modules(LAUNARA_BENCH_GTK REQUIRED IMPORTED_TARGET gtk+-3.0)
target_link_libraries(bridge_figures PRIVATE PkgConfig::LAUNARA_BENCH_GTK)
# Kept out of the program's tree; the browser control finds its extension beside the running program.
set_target_properties(bridge_figures PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
add_custom_command(TARGET bridge_figures POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${LAUNARA_BIN_DIR}/webext ${CMAKE_BINARY_DIR}/bench/webext)
