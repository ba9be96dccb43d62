# Runs one fuzz target for 30 seconds from its seeds; a crash, a leak or a hang fails.
# A fixed seed makes a run repeatable, so a red run can be replayed exactly.
file(REMOVE_RECURSE ${WORK})
set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(
    COMMAND ${FUZZER} -seed=1 -max_total_time=30 -timeout=25 -print_final_stats=1
        -artifact_prefix=${WORK}/ ${WORK}/corpus ${SEEDS}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE result
    OUTPUT_FILE ${WORK}/fuzz.log
    ERROR_FILE ${WORK}/fuzz.log)
if(NOT result EQUAL 0)
    file(READ ${WORK}/fuzz.log log)
    string(LENGTH "${log}" length)
    if(length GREATER 20000)
        math(EXPR start "${length} - 20000")
        string(SUBSTRING "${log}" ${start} 20000 log)
    endif()
    message(FATAL_ERROR "${FUZZER} failed (${result}):\n${log}")
endif()
