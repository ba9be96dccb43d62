# Strict warnings for every target of the project; -Werror when CI is set.
add_library(mockexam_warnings INTERFACE)
target_compile_options(mockexam_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Wunused -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(mockexam_warnings INTERFACE -Wmisleading-indentation -Wduplicated-cond
        -Wlogical-op -Wno-dangling-reference)
endif()
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false")
    target_compile_options(mockexam_warnings INTERFACE -Werror)
endif()

# Globs keep the per-folder CMake files short; CONFIGURE_DEPENDS re-globs on every build.
function(mockexam_sources out dir)
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp")
    set(${out} ${found} PARENT_SCOPE)
endfunction()
