# The Debian package: cpack builds it from this tree, and the test unpacks it into a temporary root, checks
# its file list and its desktop files, and runs the installed wizard against the installed simulator in a
# network namespace of its own.
find_program(LAUNARA_NODE node)
if(LAUNARA_NODE)
  add_test(NAME package_installed
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/camera-net ${LAUNARA_NODE} ${CMAKE_CURRENT_LIST_DIR}/package_test.js)
  set_tests_properties(package_installed PROPERTIES
    LABELS "e2e;netns;package"
    TIMEOUT 300
    ENVIRONMENT "LAUNARA_CPACK=${CMAKE_CPACK_COMMAND};LAUNARA_CPACK_CONFIG=${CMAKE_BINARY_DIR}/CPackConfig.cmake")
endif()
