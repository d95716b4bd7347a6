# DeviceEventCallback's throughput alone and while searches copy the list, on the doubles.
find_package(benchmark REQUIRED)
add_executable(events_callback_bench ${CMAKE_CURRENT_LIST_DIR}/events_callback_bench.cpp)
target_link_libraries(events_callback_bench PRIVATE launara_view_harness benchmark::benchmark)
set_target_properties(events_callback_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
