cmake_minimum_required(VERSION 3.20)
# The bank tool's catalogue against its sources: every message the sources pass to
# Translate has a translation that is neither empty nor fuzzy, the catalogue holds no message
# the sources have dropped, and each translation fills in the same {names} as its English, so
# that no value is lost or printed as "{name}".
#   cmake -DSOURCES=tools -DPO=tools/po/zh_CN.po -DPOT=build/x.pot -DXGETTEXT=...
#         -DMSGCMP=... -DMSGATTRIB=... -P catalogue_complete.cmake
file(GLOB sources RELATIVE ${SOURCES} ${SOURCES}/*.cpp ${SOURCES}/*.h)
list(SORT sources)
execute_process(
    COMMAND ${XGETTEXT} --from-code=UTF-8 -k -kTranslate -L C++ -o ${POT}
            ${sources}
    WORKING_DIRECTORY ${SOURCES} RESULT_VARIABLE failed ERROR_VARIABLE why)
if(failed)
    message(FATAL_ERROR "xgettext failed: ${why}")
endif()

# msgcmp names each message of the sources that the catalogue lacks.
execute_process(COMMAND ${MSGCMP} ${PO} ${POT} RESULT_VARIABLE failed ERROR_VARIABLE why)
if(failed)
    message(FATAL_ERROR "${PO} lacks messages of the sources:\n${why}")
endif()

# The other way round: a message the sources no longer word is left over in the catalogue.
execute_process(COMMAND ${MSGCMP} --use-untranslated ${POT} ${PO}
    RESULT_VARIABLE failed ERROR_VARIABLE why)
if(failed)
    message(FATAL_ERROR "${PO} holds messages the sources no longer use:\n${why}")
endif()

foreach(kind untranslated only-fuzzy)
    execute_process(COMMAND ${MSGATTRIB} --${kind} --no-wrap ${PO}
        OUTPUT_VARIABLE entries RESULT_VARIABLE failed ERROR_VARIABLE why)
    if(failed)
        message(FATAL_ERROR "msgattrib --${kind} failed: ${why}")
    endif()
    if(NOT entries STREQUAL "")
        message(FATAL_ERROR "${PO} has ${kind} messages:\n${entries}")
    endif()
endforeach()

# The placeholders of each pair. A translation may leave out only {detail}: CLI11's English
# words, which a line in another language must not carry.
file(READ ${PO} text)
string(REPLACE ";" "<semicolon>" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
list(APPEND lines "")  # the last entry ends here
set(mismatches "")
set(field "")
foreach(line IN LISTS lines)
    if(line MATCHES "^msgid \"(.*)\"$")
        set(field msgid)
        set(msgid "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^msgstr \"(.*)\"$")
        set(field msgstr)
        set(msgstr "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^\"(.*)\"$" AND field)
        string(APPEND ${field} "${CMAKE_MATCH_1}")
    elseif(field STREQUAL "msgstr" AND NOT msgid STREQUAL "")
        # The entry is complete.
        string(REGEX MATCHALL "{[a-z_]+}" english "${msgid}")
        string(REGEX MATCHALL "{[a-z_]+}" translated "${msgstr}")
        foreach(names english translated)
            list(REMOVE_DUPLICATES ${names})
            list(SORT ${names})
        endforeach()
        set(expected "${english}")
        set(given "${translated}")
        list(REMOVE_ITEM expected "{detail}")
        list(REMOVE_ITEM given "{detail}")
        set(added_detail FALSE)
        if("{detail}" IN_LIST translated AND NOT "{detail}" IN_LIST english)
            set(added_detail TRUE)
        endif()
        if(NOT "${expected}" STREQUAL "${given}" OR added_detail)
            string(APPEND mismatches "\n  ${msgid}\n  -> ${msgstr}")
        endif()
        set(field "")
    else()
        set(field "")
    endif()
endforeach()
if(NOT mismatches STREQUAL "")
    string(REPLACE "<semicolon>" ";" mismatches "${mismatches}")
    message(FATAL_ERROR "${PO}: translations whose {names} differ from the English:${mismatches}")
endif()
