#!/usr/bin/env bash
# The real mockexam program on a private Xvfb screen, with pictures as a teacher brings them
# from Windows: the folder named Picture, file and folder names in GBK bytes (as a Windows zip
# stores them and unzipping keeps them), and names in the bank ending in a dot. Every question
# has a magenta picture, so whatever the paper draws, question 1 and question 41 show it.
#   windows_pictures_test.sh MOCKEXAM MOCKEXAM_BANK GRAB_SCREEN ARTIFACT_DIR
# Screenshots stay in ARTIFACT_DIR. Exit 77 (skipped) without Xvfb or xdotool.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/xvfb_session.sh"
begin_window_test "$@"

# le32 N: N as four little-endian bytes.
le32() {
    local i
    for i in 0 8 16 24; do printf "\\x$(printf %02x $(( ($1 >> i) & 255 )))"; done
}

# magenta_bmp FILE: a 16 x 16 24-bit BMP of pure magenta.
magenta_bmp() {
    local i
    {
        printf 'BM'; le32 $(( 54 + 768 )); le32 0; le32 54
        le32 40; le32 16; le32 16; printf '\x01\x00\x18\x00'; le32 0; le32 768
        le32 2835; le32 2835; le32 0; le32 0
        for i in $(seq 1 256); do printf '\xff\x00\xff'; done
    } >"$1"
}

title=图片文件夹测试
mkdir -p "$work/csv" "$work/app"
printf 'ksmode,explaindate,title\nkm1,2020-01-01,%s\n' "$title" >"$work/csv/config.csv"
{
    echo 'id,type,title,item1,item2,item3,item4,picture,answer,explainid'
    for i in $(seq 1 40); do printf '%d,0,判断题%d,正确,错误,,,红灯.bmp,1,0\n' "$i" "$i"; done
    for i in $(seq 41 100); do
        printf '%d,1,单选题%d,甲,乙,丙,丁,交通\\标志.bmp.,1,0\n' "$i" "$i"
    done
} >"$work/csv/shiti.csv"
"$bank_tool" build "$work/csv" -o "$work/app/data.mdb" --quiet || fail "mockexam-bank build"
copy_program "$work/app"

# 红灯 is BA EC B5 C6 in GBK, 交通 BD BB CD A8, 标志 B1 EA D6 BE.
pictures="$work/app/Picture"
mkdir -p "$pictures/$(printf '\xbd\xbb\xcd\xa8')"
magenta_bmp "$pictures/$(printf '\xba\xec\xb5\xc6').bmp"
magenta_bmp "$pictures/$(printf '\xbd\xbb\xcd\xa8')/$(printf '\xb1\xea\xd6\xbe').bmp"

start_xvfb || fail "Xvfb did not start"
"$work/app/mockexam" >"$work/app.log" 2>&1 &
app_pid=$!
win=$(wait_window "$title" 10 "$app_pid") || fail "no window titled $title"

readonly magenta=FF00FF
# Inside the picture box 图片框1 (365,104, 420 x 180), where a small picture shows in the middle.
picture_rect="$(( EXAM_X + 385 )) $(( EXAM_Y + 124 )) 380 140"

# A true/false question: Picture/红灯.bmp, its name in GBK.
expect 01-true-false-picture --has $picture_rect $magenta
# A single-choice question: 交通\标志.bmp. in the bank, a GBK folder and file on disk.
click "$win" $(sheet_point 41)
expect 02-single-choice-picture --has $(sheet_rect 41) 0000FF --has $picture_rect $magenta

close_with_escape "$win"
echo "PASSED: screenshots in $artifacts"
