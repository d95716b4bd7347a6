# WS-Discovery judged by ONVIF clients that others wrote: each finds every simulated ONVIF camera on a LAN of
# network namespaces that its test makes, and not the native camera beside them.
find_program(LAUNARA_NODE node)
foreach(judge onvif-util onvif node-onvif)
  add_test(NAME onvif_probe_${judge}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/onvif/probe_judge.sh $<TARGET_FILE:launara-camsim> ${judge})
  set_tests_properties(onvif_probe_${judge} PROPERTIES LABELS "integration;netns" TIMEOUT 60 SKIP_RETURN_CODE 77)
endforeach()
