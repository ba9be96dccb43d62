# The flags Debian builds its packages with, from dpkg-buildflags with every hardening
# feature: fortified string and memory functions, the stack protector, and relocations made
# read-only and bound at start (relro, now). lintian's hardening-* tags look for them in the
# packaged binaries. The optimisation and debug flags stay the build type's.
#
# The paths of the source and build trees are mapped to fixed names in everything compiled
# (__FILE__, debug information), so that no binary names the folder it was built in and two
# builds in two folders give the same bytes (tests/packaging/reproducible_test.sh).
option(MOCKEXAM_DEBIAN_FLAGS "Build with Debian's hardening flags (dpkg-buildflags)" ON)

# The build tree last: when it lies inside the source tree, the later, longer mapping wins.
# The compiler's options are kept out of the debug information, which the build ID hashes:
# a build with -Werror (CI) gives the same binaries as one without.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build -gno-record-gcc-switches)

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(MOCKEXAM_DEBIAN_FLAGS AND DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
        separate_arguments(flags UNIX_COMMAND "${flags}")
        # -g and -O belong to the build type; dpkg-buildflags maps the folder it runs in.
        list(FILTER flags EXCLUDE REGEX "^(-g|-O.*|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
        set(debian_${kind} ${flags})
    endforeach()
    # _FORTIFY_SOURCE needs optimisation: a Debug build would only warn about it.
    foreach(flag ${debian_CPPFLAGS} ${debian_CXXFLAGS})
        if(flag MATCHES "^-D_FORTIFY_SOURCE")
            add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
        else()
            add_compile_options(${flag})
        endif()
    endforeach()
    add_link_options(${debian_LDFLAGS})
    message(STATUS "Debian's build flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS} ${debian_LDFLAGS}")
elseif(MOCKEXAM_DEBIAN_FLAGS)
    message(STATUS "dpkg-buildflags not found (package dpkg-dev): building without Debian's "
                   "hardening flags")
endif()
