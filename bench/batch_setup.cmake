# The batch set-up of 20 cameras, 10 on one factory address, against launara-camsim processes in network
# namespaces of their own, headless on the real libraries.
add_executable(batch_setup_bench ${CMAKE_CURRENT_LIST_DIR}/batch_setup_bench.cpp)
target_include_directories(batch_setup_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(batch_setup_bench PRIVATE launara_view_harness launara_test_netns launara_camsim_core Sadp
                                                HCNetSDK)
target_compile_definitions(batch_setup_bench PRIVATE CAMSIM_PATH="$<TARGET_FILE:launara-camsim>")
add_dependencies(batch_setup_bench launara-camsim)
set_target_properties(batch_setup_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
