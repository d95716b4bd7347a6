# Discovery: the share of N simulated cameras that one inquiry finds within 3 seconds, and the library's CPU
# time per event.
add_executable(sadp_discovery_bench ${CMAKE_CURRENT_LIST_DIR}/sadp_discovery_bench.cpp)
target_link_libraries(sadp_discovery_bench PRIVATE Sadp launara_camsim_core launara_sdk_headers)
set_target_properties(sadp_discovery_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
