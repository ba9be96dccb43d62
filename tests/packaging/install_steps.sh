#!/usr/bin/env bash
# The .deb through the steps a test centre takes, with the real dpkg on a scratch system
# (scratch_system.sh): install (with the bank editor there and answering), reinstall, upgrade
# to a version whose sample bank and pictures changed, a teacher's bank written by a teacher
# in the group mockexam without root (through the link the program reads), reinstall,
# downgrade and upgrade with that bank, remove (the editor gone), purge; and purge of an
# untouched install. After each step the bank and pictures are compared byte
# for byte with what they must be.
#   install_steps.sh DEB SOURCE_DIR WORK_DIR
set -euo pipefail

deb=$1
source_dir=$2
work=$3
source "$source_dir/tests/packaging/scratch_system.sh"

source "$source_dir/tests/support/fail.sh"

mkdir -p "$work"
# The teacher (nobody) must reach the scratch system's files.
chmod 755 "$work"
sys=$work/system
bank=$sys/var/lib/mockexam
make_scratch_system "$sys"

# --- The versions: this package, a newer one with a changed sample, an older one ---
version=$(dpkg-deb -f "$deb" Version)
repack() {  # repack VERSION OUT [CHANGE-COMMAND]: this package with another version
    local tree=$work/repack
    rm -rf "$tree"
    dpkg-deb -R "$deb" "$tree"
    sed -i "s/^Version: .*/Version: $1/" "$tree/DEBIAN/control"
    if [ $# -gt 2 ]; then (cd "$tree/usr/share/mockexam/sample" && eval "$3"); fi
    (cd "$tree" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
    dpkg-deb --root-owner-group -Zxz -b "$tree" "$2" >/dev/null
    rm -rf "$tree"
}
mapfile -t pictures < <(cd "$source_dir/samples/bank/picture" && find . -type f | sed 's|^\./||' | sort)
changed=${pictures[0]} gone=${pictures[1]} kept_by_teacher=${pictures[2]}
# The newer sample: another bank (its own bytes), one picture changed, one gone, one new.
newer_sample="cp '$source_dir/samples/bank/picture/${pictures[3]}' 'picture/$changed' &&
    rm 'picture/$gone' && printf 'new picture' >picture/added-in-newer.png &&
    printf 'a newer sample bank' >>data.mdb"
repack "$version.1" "$work/newer.deb" "$newer_sample"
repack "$version~older" "$work/older.deb"
mkdir -p "$work/expect"
dpkg-deb -x "$deb" "$work/expect/this"
dpkg-deb -x "$work/newer.deb" "$work/expect/newer"
this_sample=$work/expect/this/usr/share/mockexam/sample
newer_sample_dir=$work/expect/newer/usr/share/mockexam/sample

step() {  # step NAME DPKG-ARGS...: runs dpkg on the scratch system, output in $work/NAME.log
    local name=$1
    shift
    echo "--- $name"
    scratch_dpkg "$sys" "$@" >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; fail "$name"; }
}
same_bank() {  # same_bank FILE STEP
    cmp -s "$1" "$bank/data.mdb" || fail "after $2 the bank is not $1"
}
same_pictures() {  # same_pictures FOLDER STEP
    diff -r "$1" "$bank/picture" >&2 || fail "after $2 the pictures are not those of $1"
}

# --- A fresh install: the group, the folder given to it, the sample in place ---
step install -i "$deb"
same_bank "$this_sample/data.mdb" install
same_pictures "$this_sample/picture" install
gid=$(chroot "$sys" getent group mockexam | cut -d: -f3 || true)
[ -n "$gid" ] || fail "install made no group mockexam"
for folder in "$bank" "$bank/picture"; do
    [ "$(stat -c '%a %g' "$folder")" = "2775 $gid" ] ||
        fail "${folder#"$sys"} is $(stat -c '%a %g' "$folder"), not 2775 and the group mockexam"
done

# The bank editor as installed: on the PATH, with its desktop entry, the MIME type it adds for
# file managers and its man page; started through bin/ it answers --version before Qt starts
# (the scratch system has no display; its libraries are copied in, as it holds no Qt).
editor_files=(usr/bin/mockexam-editor usr/lib/mockexam/mockexam-editor
    usr/share/applications/io.github.mockexam.editor.desktop
    usr/share/metainfo/io.github.mockexam.editor.metainfo.xml
    usr/share/mime/packages/mockexam-editor.xml usr/share/man/man1/mockexam-editor.1.gz
    usr/share/icons/hicolor/scalable/apps/mockexam-editor.svg)
for f in "${editor_files[@]}"; do
    [ -e "$sys/$f" ] || fail "install put no /$f"
done
ldd "$sys/usr/lib/mockexam/mockexam-editor" | grep -o '/[^ ]*\.so[^ ]*' | while IFS= read -r lib; do
    [ -e "$sys$lib" ] || cp -L --parents "$lib" "$sys"
done
chroot "$sys" env -u DISPLAY -u WAYLAND_DISPLAY mockexam-editor --version >"$work/editor.log" \
    2>&1 ||
    { cat "$work/editor.log" >&2; fail "the installed mockexam-editor --version"; }
grep -qx "mockexam-editor $version" "$work/editor.log" ||
    { cat "$work/editor.log" >&2; fail "the installed editor does not give the package's version"; }

step reinstall -i "$deb"
same_bank "$this_sample/data.mdb" reinstall
same_pictures "$this_sample/picture" reinstall

# --- Upgrade over the unchanged sample: the sample and its unchanged pictures follow ---
printf 'a teacher picture' >"$bank/picture/own.png"
printf 'changed by a teacher' >"$bank/picture/$kept_by_teacher"
cp -a "$newer_sample_dir/picture" "$work/expect/upgraded"
cp "$bank/picture/own.png" "$work/expect/upgraded/own.png"
cp "$bank/picture/$kept_by_teacher" "$work/expect/upgraded/$kept_by_teacher"
step upgrade -i "$work/newer.deb"
same_bank "$newer_sample_dir/data.mdb" upgrade
same_pictures "$work/expect/upgraded" upgrade
[ ! -e "$bank/picture/$gone" ] || fail "the upgrade kept $gone, an unchanged picture the sample dropped"

# --- A teacher in the group replaces the bank without root, through the program's link ---
mkdir -p "$sys/tmp/teacher"
cp "$source_dir/samples/bank/shiti.csv" "$sys/tmp/teacher/"
sed '2s/,[^,]*$/,教师的题库/' "$source_dir/samples/bank/config.csv" >"$sys/tmp/teacher/config.csv"
chmod -R a+rX "$sys/tmp/teacher"
# The tool's libraries, which the scratch system lacks (the Qt-free tool needs few).
ldd "$sys/usr/lib/mockexam/mockexam-bank" | grep -o '/[^ ]*\.so[^ ]*' | while IFS= read -r lib; do
    [ -e "$sys$lib" ] || cp -L --parents "$lib" "$sys"
done
as_teacher() {  # as_teacher GROUPS COMMAND...: as the user nobody with the supplementary GROUPS
    local groups=$1
    shift
    chroot "$sys" setpriv --reuid=65534 --regid=65534 "--groups=$groups" "$@"
}
if as_teacher 65534 mockexam-bank build /tmp/teacher -o /usr/lib/mockexam/data.mdb -q \
    2>"$work/refused.log"; then
    fail "a user outside the group mockexam replaced the bank"
fi
grep -q 'the group mockexam' "$work/refused.log" ||
    { cat "$work/refused.log" >&2; fail "the refusal does not name the group mockexam"; }
same_bank "$newer_sample_dir/data.mdb" "a refused build"
as_teacher "$gid" mockexam-bank build /tmp/teacher -o /usr/lib/mockexam/data.mdb -q ||
    fail "a teacher in the group mockexam could not replace the bank"
[ "$(readlink "$sys/usr/lib/mockexam/data.mdb")" = /var/lib/mockexam/data.mdb ] ||
    fail "building onto the program's link replaced the link"
[ "$(stat -c '%a %g' "$bank/data.mdb")" = "664 $gid" ] ||
    fail "the teacher's bank is $(stat -c '%a %g' "$bank/data.mdb"), not 664 and the group mockexam"
if chroot "$sys" dpkg --verify mockexam | grep .; then fail "dpkg --verify finds a changed file"; fi
cp "$bank/data.mdb" "$work/expect/teacher.mdb"
cp -a "$bank/picture" "$work/expect/teacher-pictures"

# --- With the teacher's bank: reinstall, downgrade, upgrade, remove, purge keep it ---
step reinstall-teacher -i "$work/newer.deb"
same_bank "$work/expect/teacher.mdb" "reinstall with a teacher's bank"
same_pictures "$work/expect/teacher-pictures" "reinstall with a teacher's bank"
step downgrade -i "$work/older.deb"
same_bank "$work/expect/teacher.mdb" downgrade
same_pictures "$work/expect/teacher-pictures" downgrade
step upgrade-teacher -i "$work/newer.deb"
same_bank "$work/expect/teacher.mdb" "upgrade with a teacher's bank"
step remove -r mockexam
for f in "${editor_files[@]}"; do
    [ ! -e "$sys/$f" ] && [ ! -L "$sys/$f" ] || fail "remove left /$f"
done
same_bank "$work/expect/teacher.mdb" remove
same_pictures "$work/expect/teacher-pictures" remove
step purge-teacher -P mockexam
same_bank "$work/expect/teacher.mdb" "purge with a teacher's bank"
same_pictures "$work/expect/teacher-pictures" "purge with a teacher's bank"
grep -q 'keeping /var/lib/mockexam' "$work/purge-teacher.log" ||
    { cat "$work/purge-teacher.log" >&2; fail "purge does not say that it keeps the teacher's bank"; }

# --- Purge of an untouched install removes the folder ---
rm -rf "$bank"
step install-again -i "$deb"
same_bank "$this_sample/data.mdb" "install again"
step purge -P mockexam
[ ! -e "$bank" ] || fail "purge left /var/lib/mockexam, which held only the sample"
echo "install steps: all passed"
