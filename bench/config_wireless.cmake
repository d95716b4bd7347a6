# Configuration: the wireless list text and the timer's record, for a full list of 20 networks.
find_package(benchmark REQUIRED)
add_executable(config_wireless_bench ${CMAKE_CURRENT_LIST_DIR}/config_wireless_bench.cpp)
target_link_libraries(config_wireless_bench PRIVATE launara_view_harness benchmark::benchmark)
set_target_properties(config_wireless_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
