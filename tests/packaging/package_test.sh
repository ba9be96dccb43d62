#!/usr/bin/env bash
# The packages, as a user gets them: cpack makes the .deb and the portable .tar.gz from the
# built tree; Debian's validators check what the .deb installs (desktop-file-validate,
# appstreamcli, lintian with no errors); the .deb unpacked into a scratch root has the
# documented layout; its postinst puts the sample bank in place only where no bank is (run on
# the scratch root); and the installed program, started through bin/mockexam, opens the bank
# through its links on a private Xvfb screen. The portable archive is one folder.
#   package_test.sh BUILD_DIR SOURCE_DIR
# Exit 77 (skipped) when a tool is missing: scripts/install-deps.sh test installs them all.
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (bash scripts/install-deps.sh test installs it)"
        exit 77
    fi
done
source "$source_dir/tests/app/xvfb_session.sh"
begin_session

fail() {
    echo "FAILED: $*" >&2
    if [ -s "$work/app.log" ]; then echo "--- program output:" >&2 && cat "$work/app.log" >&2; fi
    exit 1
}

# --- Making the packages ---
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB && cpack -G TGZ) >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
debs=("$build"/packages/mockexam_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single .deb in $build/packages"
deb=${debs[0]}
tgz=$(ls "$build"/packages/mockexam-*-portable.tar.gz 2>/dev/null | head -1)
[ -n "$tgz" ] || fail "no portable .tar.gz in $build/packages"

# --- The layout the .deb installs ---
root=$work/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$work/control"
app_id=io.github.mockexam.mockexam
# The system's reasons (strerror) in the bank tool's Chinese lines come from libc's catalogues.
dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -qx ' *libc-l10n' ||
    fail "the package does not depend on libc-l10n"
[ "$(readlink "$root/usr/bin/mockexam")" = ../lib/mockexam/mockexam ] ||
    fail "bin/mockexam is not a link to lib/mockexam/mockexam"
file -L "$root/usr/lib/mockexam/mockexam" | grep -q ELF || fail "lib/mockexam/mockexam is no program"
[ "$(readlink "$root/usr/bin/mockexam-bank")" = ../lib/mockexam/mockexam-bank ] ||
    fail "bin/mockexam-bank is not a link to lib/mockexam/mockexam-bank"
[ -x "$root/usr/lib/mockexam/mockexam-dbworker" ] || fail "no lib/mockexam/mockexam-dbworker"
[ "$(readlink "$root/usr/lib/mockexam/data.mdb")" = /var/lib/mockexam/data.mdb ] ||
    fail "lib/mockexam/data.mdb does not point at /var/lib/mockexam"
[ "$(readlink "$root/usr/lib/mockexam/picture")" = /var/lib/mockexam/picture ] ||
    fail "lib/mockexam/picture does not point at /var/lib/mockexam"
[ ! -e "$root/var" ] || fail "the package holds files under /var, which an upgrade would replace"
for f in usr/share/mockexam/sample/data.mdb usr/share/applications/$app_id.desktop \
    usr/share/metainfo/$app_id.metainfo.xml usr/share/icons/hicolor/scalable/apps/mockexam.svg \
    usr/share/man/man1/mockexam.1.gz usr/share/man/man1/mockexam-bank.1.gz \
    usr/share/bash-completion/completions/mockexam-bank usr/share/doc/mockexam/copyright \
    usr/share/locale/zh_CN/LC_MESSAGES/mockexam-bank.mo; do
    [ -s "$root/$f" ] || fail "the package has no $f"
done
for size in 16 22 24 32 48 64 128 256; do
    file "$root/usr/share/icons/hicolor/${size}x$size/apps/mockexam.png" |
        grep -q "PNG image data, $size x $size" || fail "no $size x $size icon"
done
"$root/usr/bin/mockexam-bank" --version | grep -qx "mockexam-bank [0-9.]*" ||
    fail "mockexam-bank --version"
bash -n "$root/usr/share/bash-completion/completions/mockexam-bank" || fail "completion syntax"
if command -v groff >/dev/null; then
    for page in mockexam mockexam-bank; do
        zcat "$root/usr/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>"$work/man.err" ||
            true
        [ ! -s "$work/man.err" ] || { cat "$work/man.err" >&2; fail "man page $page"; }
    done
fi

# --- Debian's validators ---
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" ||
    fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$app_id.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
cat "$work/appstream.log"
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
echo "--- lintian:"
cat "$work/lintian.log"
if grep -q '^E: ' "$work/lintian.log"; then fail "lintian reports errors"; fi

# --- postinst on the scratch root: its two places, which must be the package's own, moved there ---
posted_sample=$(sed -n 's/^sample_dir=//p' "$work/control/postinst")
[ -f "$root$posted_sample/data.mdb" ] || fail "the postinst looks for the sample in $posted_sample"
[ "$(sed -n 's/^bank_dir=//p' "$work/control/postinst")" = /var/lib/mockexam ] ||
    fail "the postinst puts the bank elsewhere than the links point"
sed -e "s|^bank_dir=.*|bank_dir=$root/var/lib/mockexam|" \
    -e "s|^sample_dir=.*|sample_dir=$root/usr/share/mockexam/sample|" \
    "$work/control/postinst" >"$work/postinst"
grep -q "^bank_dir=$root/" "$work/postinst" || fail "the postinst names no bank_dir"
bank=$root/var/lib/mockexam
sample=$root/usr/share/mockexam/sample
sh "$work/postinst" configure || fail "postinst on a fresh install"
cmp -s "$sample/data.mdb" "$bank/data.mdb" || fail "a fresh install has no sample bank"
diff -r "$sample/picture" "$bank/picture" >/dev/null || fail "a fresh install has not the pictures"

# The program, started through bin/mockexam, opens the bank through its links: here the links
# are made to point into the scratch root, as they point into / on an installed system.
ln -sfn "$bank/data.mdb" "$root/usr/lib/mockexam/data.mdb"
ln -sfn "$bank/picture" "$root/usr/lib/mockexam/picture"
title=$(sed -n '2p' "$source_dir/samples/bank/config.csv" | cut -d, -f3)
start_xvfb || fail "Xvfb did not start"
"$root/usr/bin/mockexam" >"$work/app.log" 2>&1 &
app_pid=$!
win=$(wait_window "$title" 15 "$app_pid") || fail "the installed program did not open the sample bank"
press "$win" Escape
for i in $(seq 1 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then fail "the program did not end on Esc"; fi
app_pid=

# A teacher's bank and pictures survive an upgrade (postinst configure again).
printf 'a teacher bank\n' >"$bank/data.mdb"
printf 'a teacher picture\n' >"$bank/picture/own.png"
first=$(cd "$sample/picture" && find . -type f | sort | sed -n 1p)
printf 'a teacher replaced this\n' >"$bank/picture/$first"
cp -a "$bank" "$work/kept"
sh "$work/postinst" configure || fail "postinst on an upgrade"
diff -r "$work/kept" "$bank" || fail "an upgrade changed the teacher's bank or pictures"

# An unchanged sample from an older version follows the new one.
printf 'an older sample\n' >"$bank/data.mdb"
sha256sum <"$bank/data.mdb" | cut -d' ' -f1 >"$bank/.sample-bank.sha256"
sh "$work/postinst" configure || fail "postinst over an older sample"
cmp -s "$sample/data.mdb" "$bank/data.mdb" || fail "the unchanged older sample was kept"
cmp -s "$work/kept/picture/$first" "$bank/picture/$first" || fail "a teacher's picture was replaced"

# --- The portable folder ---
tar -tzf "$tgz" >"$work/listing"
cut -d/ -f1 "$work/listing" | sort -u >"$work/tops"
[ "$(wc -l <"$work/tops")" -eq 1 ] || fail "the portable archive is not one folder"
top=$(cat "$work/tops")
for f in mockexam mockexam-bank mockexam-dbworker data.mdb picture/ BANK.txt LICENSE \
    locale/zh_CN/LC_MESSAGES/mockexam-bank.mo; do
    grep -qx "$top/$f" "$work/listing" || fail "the portable folder has no $f"
done

echo "packages: $(basename "$deb"), $(basename "$tgz")"
