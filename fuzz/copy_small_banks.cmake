# Copies the real Access files of at most 160 KB (not the corrupt ones) into TO.
file(GLOB banks ${FROM}/*.mdb ${FROM}/*.accdb)
foreach(bank ${banks})
    file(SIZE ${bank} size)
    if(size LESS_EQUAL 163840)
        file(COPY ${bank} DESTINATION ${TO})
    endif()
endforeach()
