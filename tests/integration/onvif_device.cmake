# The ONVIF device service judged from outside: raw requests (access, tokens, the replay rule, HTTP Digest,
# every operation), npm's onvif and node-onvif, and Debian's onvif-util, each in a network namespace of its
# own; every answer the node judges collect is validated with xmllint against the ONVIF schemas of
# ../shared/reference/onvif (skipped, exit 77, where that folder is absent).
find_program(LAUNARA_NODE node)
set(onvif_reference ${CMAKE_SOURCE_DIR}/../shared/reference/onvif)
if(LAUNARA_NODE)
  foreach(judge device_service_test npm_onvif_judge node_onvif_judge)
    add_test(NAME onvif_${judge}
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/camera-net ${LAUNARA_NODE} ${CMAKE_SOURCE_DIR}/tests/onvif/${judge}.js)
    set_tests_properties(onvif_${judge} PROPERTIES
      LABELS "integration;netns" TIMEOUT 120 SKIP_RETURN_CODE 77
      ENVIRONMENT "LAUNARA_CAMSIM=$<TARGET_FILE:launara-camsim>;LAUNARA_ONVIF_REFERENCE=${onvif_reference}")
  endforeach()
endif()
# onvif-util finds the camera by WS-Discovery before it logs in, then types as a person does (about 20 s).
add_test(NAME onvif_util_judge
         COMMAND ${CMAKE_SOURCE_DIR}/tests/onvif/onvif_util_judge.sh $<TARGET_FILE:launara-camsim>)
set_tests_properties(onvif_util_judge PROPERTIES LABELS "integration;netns" TIMEOUT 120 SKIP_RETURN_CODE 77)
