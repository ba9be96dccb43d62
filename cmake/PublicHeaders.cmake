# Each library exports a folder of its own in the build tree, holding links to just its
# public headers under the names they are included by ("core/x.h", "db/worker/x.h"). A
# file then reaches only the headers of the libraries its target links: the engine
# cannot include a window header, nor the database layer a toolkit header (tests/layers
# checks both).
#   mockexam_public_headers(<target> <prefix> <header>...)
function(mockexam_public_headers target prefix)
    set(folder ${PROJECT_BINARY_DIR}/include/${target})
    file(REMOVE_RECURSE ${folder})
    file(MAKE_DIRECTORY ${folder}/${prefix})
    foreach(header ${ARGN})
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${header} ${folder}/${prefix}/${name} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${folder})
endfunction()

# The headers of a source folder (not of its subfolders).
function(mockexam_headers out dir)
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.h")
    set(${out} ${found} PARENT_SCOPE)
endfunction()
