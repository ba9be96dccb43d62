# Strict warnings for every target of the project; -Werror when CI is set.
add_library(mockexam_warnings INTERFACE)
target_compile_options(mockexam_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Wunused -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(mockexam_warnings INTERFACE -Wmisleading-indentation -Wduplicated-cond
        -Wlogical-op)
endif()
# From GCC 13 on, -Wdangling-reference also fires on a reference to what a call returns when the
# call hands back one of its own arguments, which is safe; it is switched off where it exists.
# GCC 12 lacks it and would name the unknown -Wno- option beside every other diagnostic. GCC
# takes any -Wno- option without a word, so the check asks for the warning itself.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-Wdangling-reference MOCKEXAM_HAS_DANGLING_REFERENCE_WARNING)
if(MOCKEXAM_HAS_DANGLING_REFERENCE_WARNING)
    target_compile_options(mockexam_warnings INTERFACE -Wno-dangling-reference)
endif()
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false")
    target_compile_options(mockexam_warnings INTERFACE -Werror)
endif()

# Globs keep the per-folder CMake files short; CONFIGURE_DEPENDS re-globs on every build.
function(mockexam_sources out dir)
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp")
    set(${out} ${found} PARENT_SCOPE)
endfunction()
