# The wizard walk: the real window against two simulated cameras, in a network namespace of its own
# (scripts/camera-net), driven through WebDriver as a user would; screenshots of every step go to
# the build directory's wizard-walk/.
add_executable(wizard-login-check ${CMAKE_CURRENT_LIST_DIR}/wizard_login_check.cpp)
target_link_libraries(wizard-login-check PRIVATE ${CMAKE_DL_LIBS})
# A test tool, not part of the program's relocatable tree.
set_target_properties(wizard-login-check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

find_program(LAUNARA_NODE node)
# What every walk below needs: the program's tree, the login check, and the sanitizers' settings.
set(wizard_e2e_environment
    "${LAUNARA_E2E_SANITIZER_ENV};LAUNARA_BIN_DIR=${LAUNARA_BIN_DIR};LAUNARA_LOGIN_CHECK=$<TARGET_FILE:wizard-login-check>")
if(LAUNARA_NODE)
  add_test(NAME wizard_walk
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/camera-net ${LAUNARA_NODE} ${CMAKE_CURRENT_LIST_DIR}/wizard_walk.js
            ${CMAKE_BINARY_DIR}/wizard-walk)
  set_tests_properties(wizard_walk PROPERTIES
    LABELS "e2e;netns"
    TIMEOUT 300
    ENVIRONMENT "${wizard_e2e_environment}")
  # Camera and network names that spell more rows of the wizard's lists.
  add_test(NAME wizard_names
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/camera-net ${LAUNARA_NODE} ${CMAKE_CURRENT_LIST_DIR}/wizard_names.js)
  set_tests_properties(wizard_names PROPERTIES
    LABELS "e2e;netns"
    TIMEOUT 300
    ENVIRONMENT "${wizard_e2e_environment}")
endif()

# The batch walk: six cameras, each in a network namespace of its own on one bridge, set up in one batch
# twice (fixed addresses with Wi-Fi; a CSV file with DHCP and a camera that refuses the password).
if(LAUNARA_NODE)
  add_test(NAME batch_walk
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/camera-net ${LAUNARA_NODE} ${CMAKE_CURRENT_LIST_DIR}/batch_walk.js
            ${CMAKE_BINARY_DIR}/batch-walk)
  set_tests_properties(batch_walk PROPERTIES
    LABELS "e2e;netns"
    TIMEOUT 600
    ENVIRONMENT "${wizard_e2e_environment}")
endif()

# The walk in every language, taken from the locale, and in German and Japanese also from the page's menu:
# at every step the layout fits the window and axe-core finds nothing.
if(LAUNARA_NODE)
  foreach(walk en:locale de:locale de:menu ja:locale ja:menu fr:locale es:locale zh-CN:locale)
    string(REPLACE ":" ";" walk ${walk})
    list(GET walk 0 language)
    list(GET walk 1 way)
    add_test(NAME wizard_walk_${language}_${way}
      COMMAND ${CMAKE_SOURCE_DIR}/scripts/camera-net ${LAUNARA_NODE} ${CMAKE_CURRENT_LIST_DIR}/wizard_languages.js
              ${language} ${way} ${CMAKE_BINARY_DIR}/wizard-walk-${language}-${way})
    set_tests_properties(wizard_walk_${language}_${way} PROPERTIES
      LABELS "e2e;netns"
      TIMEOUT 300
      ENVIRONMENT "${wizard_e2e_environment}")
  endforeach()
endif()

# ONVIF cameras beside one of our own protocol: each walked through the wizard, two in a batch, with a
# packet capture of the walk.
if(LAUNARA_NODE)
  add_test(NAME onvif_walk
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/camera-net ${LAUNARA_NODE} ${CMAKE_CURRENT_LIST_DIR}/onvif_walk.js
            ${CMAKE_BINARY_DIR}/onvif-walk)
  set_tests_properties(onvif_walk PROPERTIES
    LABELS "e2e;netns"
    TIMEOUT 300
    ENVIRONMENT "${wizard_e2e_environment}")
endif()
