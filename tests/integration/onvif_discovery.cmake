# WS-Discovery judged by ONVIF clients that others wrote: each finds every simulated ONVIF camera on a LAN of
# network namespaces that its test makes, and not the native camera beside them.
find_program(LAUNARA_NODE node)
foreach(judge onvif-util onvif node-onvif)
  add_test(NAME onvif_probe_${judge}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/onvif/probe_judge.sh $<TARGET_FILE:launara-camsim> ${judge})
  set_tests_properties(onvif_probe_${judge} PROPERTIES LABELS "integration;netns" TIMEOUT 60 SKIP_RETURN_CODE 77)
endforeach()

# The same in-process: Hello, the Probes answered and not, a Probe to one camera, the per-sender budget, Bye.
add_executable(onvif_discovery_test ${CMAKE_CURRENT_LIST_DIR}/onvif_discovery_test.cpp)
target_link_libraries(onvif_discovery_test PRIVATE launara_camsim_core launara_test_netns launara_test_fakes
                                                   GTest::gtest_main)
set_target_properties(onvif_discovery_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME onvif_discovery COMMAND onvif_discovery_test)
set_tests_properties(onvif_discovery PROPERTIES LABELS "integration;netns" TIMEOUT 60)
