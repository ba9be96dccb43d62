# Compiles two one-line files with the include folders a file of LIBRARY sees: one
# including ALLOWED, which must compile, and one including FORBIDDEN, which must fail
# because that header is not found.
#   cmake -DCOMPILER=... -DINCLUDES=<folder>|<folder>... -DLIBRARY=... -DFORBIDDEN=<header>
#         -DALLOWED=<header> -DWORK=<scratch folder> -P include_probe.cmake
foreach(var COMPILER INCLUDES LIBRARY FORBIDDEN ALLOWED WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "include_probe.cmake needs -D${var}=...")
    endif()
endforeach()

string(REPLACE "|" ";" folders "${INCLUDES}")
set(flags "")
foreach(folder ${folders})
    list(APPEND flags "-I${folder}")
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# The source lies in the scratch folder, so only the include folders can find the header.
function(compile_include header name result_out output_out)
    set(source ${WORK}/${name}.cpp)
    file(WRITE ${source} "#include \"${header}\"\n")
    execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${source}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${result_out} ${result} PARENT_SCOPE)
    set(${output_out} "${output}" PARENT_SCOPE)
endfunction()

compile_include(${ALLOWED} allowed result output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${LIBRARY} cannot include \"${ALLOWED}\", which it links:\n${output}")
endif()

compile_include(${FORBIDDEN} forbidden result output)
if(result EQUAL 0)
    message(FATAL_ERROR "${LIBRARY} can include \"${FORBIDDEN}\": the layer rule is not kept")
endif()
string(REPLACE "." "\\." header_pattern "${FORBIDDEN}")
if(NOT output MATCHES "${header_pattern}[:']* (No such file or directory|file not found)")
    message(FATAL_ERROR "including \"${FORBIDDEN}\" failed for another reason:\n${output}")
endif()
message(STATUS "${LIBRARY}: \"${ALLOWED}\" found, \"${FORBIDDEN}\" not found")
