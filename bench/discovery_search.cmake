# Discovery: what one search and one device event cost with the live list at 10, 1,000 and 100,000 records,
# on the doubles (the search's waits take no time).
find_package(benchmark REQUIRED)
add_executable(discovery_search_bench ${CMAKE_CURRENT_LIST_DIR}/discovery_search_bench.cpp)
target_link_libraries(discovery_search_bench PRIVATE launara_view_harness benchmark::benchmark)
set_target_properties(discovery_search_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
