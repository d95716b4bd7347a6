# Discovery: libSadp.so against in-process simulated cameras, on plain loopback and in network namespaces
# that the tests make themselves.
add_executable(sadp_loopback_test ${CMAKE_CURRENT_LIST_DIR}/sadp_loopback_test.cpp)
target_link_libraries(sadp_loopback_test PRIVATE Sadp launara_camsim_core launara_sdk_headers GTest::gtest_main)
set_target_properties(sadp_loopback_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME sadp_loopback COMMAND sadp_loopback_test)
set_tests_properties(sadp_loopback PROPERTIES LABELS integration TIMEOUT 120)

add_executable(sadp_known_cameras_test ${CMAKE_CURRENT_LIST_DIR}/sadp_known_cameras_test.cpp)
target_link_libraries(sadp_known_cameras_test PRIVATE launara_sadp_core GTest::gtest_main)
set_target_properties(sadp_known_cameras_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME sadp_known_cameras COMMAND sadp_known_cameras_test)
set_tests_properties(sadp_known_cameras PROPERTIES LABELS unit)

# The library exports the five functions of its header and nothing else.
add_test(NAME sadp_exports
  COMMAND sh -c "exported=$(nm -D --defined-only \"$1\" | awk '$2 ~ /^[TDBVWRi]$/ {print $3}' | sort | xargs)
                 echo \"$exported\"
                 test \"$exported\" = 'SADP_GetLastError SADP_ModifyDeviceNetParam SADP_SendInquiry SADP_Start_V30 SADP_Stop'"
          sh $<TARGET_FILE:Sadp>)
set_tests_properties(sadp_exports PROPERTIES LABELS unit)

add_executable(sadp_netns_test ${CMAKE_CURRENT_LIST_DIR}/sadp_netns_test.cpp)
target_link_libraries(sadp_netns_test PRIVATE Sadp launara_camsim_core launara_test_netns launara_sdk_headers
                                              GTest::gtest_main)
set_target_properties(sadp_netns_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME sadp_netns COMMAND sadp_netns_test)
set_tests_properties(sadp_netns PROPERTIES LABELS "integration;netns" TIMEOUT 120)

add_executable(sadp_process_test ${CMAKE_CURRENT_LIST_DIR}/sadp_process_test.cpp)
target_link_libraries(sadp_process_test PRIVATE Sadp launara_camsim_core launara_sdk_headers GTest::gtest)
set_target_properties(sadp_process_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME sadp_process COMMAND sadp_process_test $<TARGET_FILE:launara-camsim>)
set_tests_properties(sadp_process PROPERTIES LABELS integration TIMEOUT 60)

# The MAC behind a sender's address, from the neighbour table of namespaces the test makes.
add_executable(sadp_neighbour_test ${CMAKE_CURRENT_LIST_DIR}/sadp_neighbour_test.cpp)
target_link_libraries(sadp_neighbour_test PRIVATE launara_sadp_core launara_test_netns GTest::gtest_main)
set_target_properties(sadp_neighbour_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME sadp_neighbour COMMAND sadp_neighbour_test)
set_tests_properties(sadp_neighbour PROPERTIES LABELS "integration;netns" TIMEOUT 60)

# The WS-Discovery backend against the simulator's ONVIF cameras, in a namespace of its own.
add_executable(sadp_ws_discovery_test ${CMAKE_CURRENT_LIST_DIR}/sadp_ws_discovery_test.cpp)
target_link_libraries(sadp_ws_discovery_test PRIVATE launara_sadp_core launara_camsim_core launara_test_netns
                                                     launara_test_fakes GTest::gtest_main)
set_target_properties(sadp_ws_discovery_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME sadp_ws_discovery COMMAND sadp_ws_discovery_test)
set_tests_properties(sadp_ws_discovery PROPERTIES LABELS "integration;netns" TIMEOUT 60)

# A camera that moves, with its login server and discovery side as the simulator runs them, logged into at
# its new address the moment it announces it; in network namespaces that the test makes.
add_executable(camsim_move_test ${CMAKE_CURRENT_LIST_DIR}/camsim_move_test.cpp)
target_link_libraries(camsim_move_test PRIVATE Sadp HCNetSDK launara_camsim_core launara_test_netns
                                               launara_sdk_headers GTest::gtest_main)
set_target_properties(camsim_move_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME camsim_move COMMAND camsim_move_test)
set_tests_properties(camsim_move PROPERTIES LABELS "integration;netns" TIMEOUT 60)

# The library with its WS-Discovery backend registered beside our own: Hello and Bye, a camera that speaks
# both, a MAC from the neighbour table, and the address change by MAC over ONVIF; in namespaces of its own.
add_executable(sadp_onvif_test ${CMAKE_CURRENT_LIST_DIR}/sadp_onvif_test.cpp)
target_link_libraries(sadp_onvif_test PRIVATE launara_sadp_core launara_camsim_core launara_test_netns
                                              launara_test_fakes launara_sdk_headers GTest::gtest_main)
set_target_properties(sadp_onvif_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_test(NAME sadp_onvif COMMAND sadp_onvif_test)
set_tests_properties(sadp_onvif PROPERTIES LABELS "integration;netns" TIMEOUT 60
  ENVIRONMENT "${LAUNARA_ONVIF_REQUEST_CHECK}")
