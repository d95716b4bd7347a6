# The full set-up against launara-camsim on the real libraries, headless, in a network namespace of its own.
add_executable(setup_wizard_bench ${CMAKE_CURRENT_LIST_DIR}/setup_wizard_bench.cpp)
target_include_directories(setup_wizard_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(setup_wizard_bench PRIVATE launara_view_harness launara_camsim_core Sadp HCNetSDK)
target_compile_definitions(setup_wizard_bench PRIVATE CAMSIM_PATH="$<TARGET_FILE:launara-camsim>")
add_dependencies(setup_wizard_bench launara-camsim)
set_target_properties(setup_wizard_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
