# WS-Discovery at scale: 200 ONVIF cameras, each a launara-camsim process in a network namespace of its own
# on one bridge, all answering one Probe within the answer window; how long the whole probe takes.
add_executable(onvif_probe_bench ${CMAKE_CURRENT_LIST_DIR}/onvif_probe_bench.cpp)
target_include_directories(onvif_probe_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(onvif_probe_bench PRIVATE launara_onvif launara_test_netns launara_test_fakes)
target_compile_definitions(onvif_probe_bench PRIVATE CAMSIM_PATH="$<TARGET_FILE:launara-camsim>")
add_dependencies(onvif_probe_bench launara-camsim)
set_target_properties(onvif_probe_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
