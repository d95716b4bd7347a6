# launara-setup's batch of 50 simulated cameras, 25 of them on one factory address, beside the wizard's batch
# of the same cameras (batch_setup_bench), in network namespaces of their own.
add_executable(cli_batch_bench ${CMAKE_CURRENT_LIST_DIR}/cli_batch_bench.cpp)
target_include_directories(cli_batch_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(cli_batch_bench PRIVATE launara_test_fakes launara_test_netns launara_camsim_core)
target_compile_definitions(cli_batch_bench PRIVATE CAMSIM_PATH="$<TARGET_FILE:launara-camsim>"
                                                   LAUNARA_SETUP_PATH="$<TARGET_FILE:launara-setup>"
                                                   BATCH_SETUP_BENCH_PATH="$<TARGET_FILE:batch_setup_bench>")
add_dependencies(cli_batch_bench launara-camsim launara-setup batch_setup_bench)
set_target_properties(cli_batch_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
