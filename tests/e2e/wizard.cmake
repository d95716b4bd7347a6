# The walks: the real window against simulated cameras, in a network namespace of its own
# (scripts/camera-net), driven through WebDriver as a user would; screenshots of every step go to a folder
# of the build directory.
add_executable(wizard-login-check ${CMAKE_CURRENT_LIST_DIR}/wizard_login_check.cpp)
target_link_libraries(wizard-login-check PRIVATE ${CMAKE_DL_LIBS})
# A test tool, not part of the program's relocatable tree.
set_target_properties(wizard-login-check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

find_program(LAUNARA_NODE node)
if(NOT LAUNARA_NODE)
  return()
endif()
# What every walk needs: the program's tree, the login check, and the sanitizers' settings.
set(wizard_e2e_environment
    "${LAUNARA_E2E_SANITIZER_ENV};LAUNARA_BIN_DIR=${LAUNARA_BIN_DIR};LAUNARA_LOGIN_CHECK=$<TARGET_FILE:wizard-login-check>")
set(wizard_e2e_dir ${CMAKE_CURRENT_LIST_DIR})

# A walk: test name, time-out in seconds, the script in this folder, then its arguments.
function(launara_walk name timeout script)
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/camera-net ${LAUNARA_NODE} ${wizard_e2e_dir}/${script} ${ARGN})
  set_tests_properties(${name} PROPERTIES
    LABELS "e2e;netns"
    TIMEOUT ${timeout}
    ENVIRONMENT "${wizard_e2e_environment}")
endfunction()

# Two cameras of our own protocol and an ONVIF one, from search to Wi-Fi.
launara_walk(wizard_walk 300 wizard_walk.js ${CMAKE_BINARY_DIR}/wizard-walk)
# Camera and network names that spell more rows of the wizard's lists.
launara_walk(wizard_names 300 wizard_names.js)

# The batch walk: six cameras, each in a network namespace of its own on one bridge, set up in one batch
# twice (fixed addresses with Wi-Fi; a CSV file with DHCP and a camera that refuses the password).
launara_walk(batch_walk 600 batch_walk.js ${CMAKE_BINARY_DIR}/batch-walk)

# The walk in every language, taken from the locale, and in German and Japanese also from the page's menu:
# at every step the layout fits the window and axe-core finds nothing.
foreach(walk en:locale de:locale de:menu ja:locale ja:menu fr:locale es:locale zh-CN:locale)
  string(REPLACE ":" ";" walk ${walk})
  list(GET walk 0 language)
  list(GET walk 1 way)
  launara_walk(wizard_walk_${language}_${way} 300 wizard_languages.js
               ${language} ${way} ${CMAKE_BINARY_DIR}/wizard-walk-${language}-${way})
endforeach()

# ONVIF cameras beside one of our own protocol: each walked through the wizard, two in a batch, with a
# packet capture of the walk.
launara_walk(onvif_walk 300 onvif_walk.js ${CMAKE_BINARY_DIR}/onvif-walk)
