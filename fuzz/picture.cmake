# The picture decoders under libFuzzer. The fuzz tree leaves out the widget toolkit, so
# the decode sources (QtGui only) are compiled into the target directly; the format
# sniffing comes from the core library.
find_package(Qt6 REQUIRED COMPONENTS Gui)
if(NOT DEFINED fuzz_sanitizers)
    set(fuzz_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
endif()

set(picture_sources ${PROJECT_SOURCE_DIR}/platform/toolkit)
add_executable(fuzz_picture ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_picture.cpp
    ${picture_sources}/picture_decode.cpp ${picture_sources}/pcx_decoder.cpp)
mockexam_public_headers(fuzz_picture toolkit ${picture_sources}/picture_decode.h
    ${picture_sources}/pcx_decoder.h)
target_compile_options(fuzz_picture PRIVATE -fsanitize=fuzzer ${fuzz_sanitizers})
target_link_options(fuzz_picture PRIVATE -fsanitize=fuzzer ${fuzz_sanitizers})
target_link_libraries(fuzz_picture PRIVATE mockexam_core Qt6::Gui mockexam_warnings)

# Seeds are made at build time, like the other corpora, by Qt's writers and the encoders
# of the picture tests.
add_executable(make_picture_seeds ${CMAKE_CURRENT_SOURCE_DIR}/make_picture_seeds.cpp
    ${PROJECT_SOURCE_DIR}/tests/platform/toolkit/picture_samples_test.cpp)
target_include_directories(make_picture_seeds PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform/toolkit)
target_link_libraries(make_picture_seeds PRIVATE Qt6::Gui mockexam_warnings)
set(picture_seeds ${CMAKE_CURRENT_BINARY_DIR}/seeds/picture)
add_custom_command(OUTPUT ${picture_seeds}/rgb.bmp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${picture_seeds}
    COMMAND make_picture_seeds ${picture_seeds}
    DEPENDS make_picture_seeds
    COMMENT "Making the picture seed corpus")
add_custom_target(picture_seeds ALL DEPENDS ${picture_seeds}/rgb.bmp)

# The signatures and block names the decoders look for, so the fuzzer need not guess them:
# run with -dict=${CMAKE_CURRENT_BINARY_DIR}/picture.dict
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/picture.dict [[
jpeg_start="\xFF\xD8"
jpeg_end="\xFF\xD9"
jpeg_scan="\xFF\xDA"
jpeg_frame="\xFF\xC0"
jpeg_progressive="\xFF\xC2"
jpeg_table="\xFF\xC4"
bmp="BM"
bmp_info="\x28\x00\x00\x00"
bmp_core="\x0C\x00\x00\x00"
icon="\x00\x00\x01\x00"
cursor="\x00\x00\x02\x00"
gif87="GIF87a"
gif89="GIF89a"
gif_image="\x2C"
gif_extension="\x21\xF9\x04"
gif_loop="\x21\xFF\x0BNETSCAPE2.0\x03\x01"
gif_trailer="\x3B"
pcx_header="\x0A\x05\x01\x08"
pcx_mono="\x0A\x05\x01\x01"
pcx_palette="\x0C"
pcx_run="\xC1"
]])
