# The device network library against simulated cameras in this process, over loopback.
add_executable(netsdk_integration_tests netsdk_login_test.cpp netsdk_records_test.cpp netsdk_security_test.cpp)
target_include_directories(netsdk_integration_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(netsdk_integration_tests PRIVATE HCNetSDK launara_camsim_core GTest::gtest_main)
add_test(NAME netsdk_integration_tests COMMAND netsdk_integration_tests)
set_tests_properties(netsdk_integration_tests PROPERTIES LABELS integration TIMEOUT 120)

# The simulator as a process: killed during writes, it comes back with its last complete state.
add_executable(camsim_process_tests camsim_process_test.cpp)
target_include_directories(camsim_process_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(camsim_process_tests PRIVATE HCNetSDK launara_camsim_core GTest::gtest_main)
target_compile_definitions(camsim_process_tests PRIVATE CAMSIM_PATH="$<TARGET_FILE:launara-camsim>")
add_dependencies(camsim_process_tests launara-camsim)
add_test(NAME camsim_process_tests COMMAND camsim_process_tests)
set_tests_properties(camsim_process_tests PROPERTIES LABELS integration TIMEOUT 120)

# The shared object exports the seven functions of the binding, the two beyond them, and nothing else.
add_test(NAME netsdk_exports
  COMMAND sh -c "exported=$(nm -D --defined-only \"$1\" | awk '$2 ~ /^[TDBVWRi]$/ {print $3}' | sort | xargs)
                 echo \"$exported\"
                 test \"$exported\" = 'NET_DVR_AllowUnencryptedSecrets NET_DVR_Cleanup NET_DVR_GetDVRConfig NET_DVR_GetLastError NET_DVR_GetPasswordRules NET_DVR_Init NET_DVR_Login_V30 NET_DVR_Logout_V30 NET_DVR_SetDVRConfig'"
          sh $<TARGET_FILE:HCNetSDK>)
set_tests_properties(netsdk_exports PROPERTIES LABELS unit)

# Password guessing with one and with several connections, in a network namespace of its own.
add_executable(netsdk_guessing_test netsdk_guessing_test.cpp)
target_include_directories(netsdk_guessing_test PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(netsdk_guessing_test PRIVATE HCNetSDK launara_camsim_core launara_test_netns GTest::gtest_main)
add_test(NAME netsdk_guessing COMMAND netsdk_guessing_test)
set_tests_properties(netsdk_guessing PROPERTIES LABELS "integration;netns" TIMEOUT 120)

# A real user's logins while 32 addresses crowd the login port, in a network namespace of its own.
add_executable(netsdk_crowding_test netsdk_crowding_test.cpp)
target_include_directories(netsdk_crowding_test PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(netsdk_crowding_test PRIVATE HCNetSDK launara_camsim_core launara_test_netns GTest::gtest_main)
add_test(NAME netsdk_crowding COMMAND netsdk_crowding_test)
set_tests_properties(netsdk_crowding PROPERTIES LABELS "integration;netns" TIMEOUT 180)

# The library against simulated ONVIF cameras (HTTPS only, HTTP only, a clock two hours ahead) beside a native
# one, through the C functions, in a network namespace of its own.
add_executable(netsdk_onvif_test netsdk_onvif_test.cpp)
target_include_directories(netsdk_onvif_test PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(netsdk_onvif_test PRIVATE HCNetSDK launara_camsim_core launara_test_netns GTest::gtest_main)
add_test(NAME netsdk_onvif COMMAND netsdk_onvif_test)
set_tests_properties(netsdk_onvif PROPERTIES LABELS "integration;netns" TIMEOUT 120
  ENVIRONMENT "${LAUNARA_ONVIF_REQUEST_CHECK}")
