# Every program that reads a bank starts the worker `mockexam-dbworker` found beside its own
# resolved executable, and nowhere else: a release binary holds no path of the build tree,
# and a copy of the program without its worker says that the worker is missing instead of
# quietly running another one. In the build tree the worker is built into app/, beside the
# program; every other folder that gets an executable (the tool, the tests, the benchmarks,
# the fuzz targets) gets a link to it, made here once the whole tree is configured.
#   mockexam_link_worker_beside_executables()   at the end of the top CMakeLists.txt

function(mockexam_collect_executables dir out)
    set(found "")
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            list(APPEND found ${target})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        mockexam_collect_executables(${subdir} below)
        list(APPEND found ${below})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

function(mockexam_link_worker_beside_executables)
    get_target_property(worker_dir mockexam_dbworker RUNTIME_OUTPUT_DIRECTORY)
    get_target_property(worker_name mockexam_dbworker OUTPUT_NAME)
    mockexam_collect_executables(${PROJECT_SOURCE_DIR} executables)
    set(linked ${worker_dir})
    foreach(target ${executables})
        get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
        if(NOT dir)
            get_target_property(dir ${target} BINARY_DIR)
        endif()
        if(NOT dir IN_LIST linked)
            list(APPEND linked ${dir})
            file(MAKE_DIRECTORY ${dir})
            file(CREATE_LINK ${worker_dir}/${worker_name} ${dir}/${worker_name} SYMBOLIC)
        endif()
        # The link leads nowhere until the worker is built.
        if(NOT target STREQUAL "mockexam_dbworker")
            add_dependencies(${target} mockexam_dbworker)
        endif()
    endforeach()
endfunction()
