# One search over both protocols at scale: 200 ONVIF cameras, each a launara-camsim process in a network
# namespace of its own, and 200 native ones in one more, on one bridge; how many one search finds and when
# the last one comes, through the library as the program starts it, beside the search with our own protocol
# alone.
add_executable(mixed_search_bench ${CMAKE_CURRENT_LIST_DIR}/mixed_search_bench.cpp)
target_link_libraries(mixed_search_bench PRIVATE Sadp launara_sadp_core launara_camsim_core launara_test_netns
                                                 launara_test_fakes launara_sdk_headers)
target_compile_definitions(mixed_search_bench PRIVATE CAMSIM_PATH="$<TARGET_FILE:launara-camsim>")
add_dependencies(mixed_search_bench launara-camsim)
set_target_properties(mixed_search_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
