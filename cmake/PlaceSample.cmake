# Puts a freshly built sample bank beside a program without ever touching a bank of the user's:
#   cmake -DBANK=<built data.mdb> -DPICTURES=<sample picture folder> -DTO=<folder>
#         -DRECORD=<file holding the hash of the sample last placed> -P PlaceSample.cmake
# TO/data.mdb is written only when there is none, or when it is byte for byte the sample that
# was placed there before (its hash is in RECORD). A picture is copied only when TO/picture has
# no file of that name; nothing under TO/picture is ever removed or replaced.
foreach(var BANK PICTURES TO RECORD)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "PlaceSample.cmake needs -D${var}=...")
    endif()
endforeach()

set(target ${TO}/data.mdb)
file(SHA256 ${BANK} sample_hash)
file(MAKE_DIRECTORY ${TO})

set(place FALSE)
if(NOT EXISTS ${target})
    set(place TRUE)
else()
    file(SHA256 ${target} present_hash)
    set(placed_hash "")
    if(EXISTS ${RECORD})
        file(READ ${RECORD} placed_hash)
        string(STRIP "${placed_hash}" placed_hash)
    endif()
    if(present_hash STREQUAL sample_hash)
        set(place FALSE)  # already the sample as built now
    elseif(present_hash STREQUAL placed_hash)
        set(place TRUE)  # the sample placed before, unchanged: an older build of it
    else()
        message(STATUS "Keeping ${target}: it is not the sample bank, so it is left as it is")
    endif()
endif()

if(place)
    # Written beside the target first, then renamed over it: never half a bank.
    file(COPY_FILE ${BANK} ${target}.sample-new)
    file(RENAME ${target}.sample-new ${target})
endif()
if(place OR NOT EXISTS ${RECORD})
    file(SHA256 ${target} now_hash)
    if(now_hash STREQUAL sample_hash)
        file(WRITE ${RECORD} "${sample_hash}\n")
    endif()
endif()

file(GLOB_RECURSE pictures RELATIVE ${PICTURES} LIST_DIRECTORIES false ${PICTURES}/*)
foreach(picture ${pictures})
    set(destination ${TO}/picture/${picture})
    if(NOT EXISTS ${destination} AND NOT IS_SYMLINK ${destination})
        get_filename_component(folder ${destination} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        file(COPY_FILE ${PICTURES}/${picture} ${destination})
    endif()
endforeach()
