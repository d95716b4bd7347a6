# Fault tests: the whole set-up on the real libraries against launara-camsim, in a network namespace of
# their own, with nftables rules that cut, drop or slow the camera's traffic.
add_executable(fault_setup_tests ${CMAKE_CURRENT_LIST_DIR}/fault_setup_test.cpp)
target_include_directories(fault_setup_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(fault_setup_tests PRIVATE launara_view_harness launara_test_netns launara_camsim_core Sadp
                                                HCNetSDK GTest::gtest)
target_link_libraries(fault_setup_tests PRIVATE GTest::gtest_main)
target_compile_definitions(fault_setup_tests PRIVATE CAMSIM_PATH="$<TARGET_FILE:launara-camsim>")
set_target_properties(fault_setup_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(fault_setup_tests launara-camsim)
# One CTest test per case, so that they run side by side, each in its own namespace.
include(GoogleTest)
gtest_discover_tests(fault_setup_tests DISCOVERY_TIMEOUT 30
                     PROPERTIES LABELS "integration;netns" TIMEOUT 90)
