# Device network library against an in-process simulated camera on loopback: a whole login, and a read and
# a write of each record size.
add_executable(netsdk_bench ${CMAKE_CURRENT_LIST_DIR}/netsdk_bench.cpp)
target_include_directories(netsdk_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(netsdk_bench PRIVATE HCNetSDK launara_camsim_core benchmark::benchmark_main)
set_target_properties(netsdk_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
