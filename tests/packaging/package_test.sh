#!/usr/bin/env bash
# The packages, as a user gets them: cpack makes the .deb and the portable .tar.gz from the
# built tree, into the folder `cpack -B` names; Debian's validators check what the .deb
# installs (desktop-file-validate, appstreamcli, lintian with no error, no warning and no
# hardening tag); no installed binary names the build or source folder; the .deb unpacked has
# the documented layout; the bank editor answers --help and --version with no display, and a
# file manager's view of the installed files (shared-mime-info and the desktop entries, read
# through GIO) offers it for .mdb and .accdb files; the real dpkg takes it through install,
# reinstall, upgrade, downgrade, remove and purge on a scratch system (install_steps.sh); and
# the installed program, started through bin/mockexam, opens the bank through its links on a
# private Xvfb screen. The portable archive is one folder named with the version.
#   package_test.sh BUILD_DIR SOURCE_DIR
# Exit 77 (skipped) when a tool is missing: scripts/install-deps.sh test installs them all.
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian Xvfb xdotool \
    strings chroot setpriv update-mime-database update-desktop-database gio; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (bash scripts/install-deps.sh test installs it)"
        exit 77
    fi
done
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: installing into a scratch system with dpkg and chroot needs root"
    exit 77
fi
source "$source_dir/tests/support/xvfb_session.sh"
begin_session

# No screen is grabbed here: a failure shows the program's output only.
fail_details() {
    if [ -s "$work/app.log" ]; then echo "--- program output:" >&2 && cat "$work/app.log" >&2; fi
}

# --- Making the packages, where `cpack -B` says ---
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB -B "$work/packages" && cpack -G TGZ -B "$work/packages") \
    >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack"; }
[ ! -e "$build/packages" ] || fail "cpack -B $work/packages wrote into $build/packages"
debs=("$work"/packages/mockexam_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single .deb in $work/packages"
deb=${debs[0]}
tgz=$(ls "$work"/packages/mockexam-*-portable.tar.gz 2>/dev/null | head -1)
[ -n "$tgz" ] || fail "no portable .tar.gz in $work/packages"

# --- The layout the .deb installs ---
root=$work/root
dpkg-deb -x "$deb" "$root"
app_id=io.github.mockexam.mockexam
editor_id=io.github.mockexam.editor
# What the package needs: a CJK font (any of four), the Wayland and X11 plugins, adduser for
# the group;
# libc's catalogues only translate libc's own words, so they are recommended.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//')
for needed in "fonts-noto-cjk | fonts-wqy-zenhei | fonts-wqy-microhei | fonts-arphic-uming" \
    qt6-wayland qt6-qpa-plugins adduser; do
    grep -qxF "$needed" <<<"$depends" || fail "the package does not depend on $needed"
done
if grep -q libc-l10n <<<"$depends"; then fail "the package depends on libc-l10n"; fi
# The editor prints with Qt Print Support, whose CUPS plugin lists the printers.
grep -q '^libqt6printsupport6\b' <<<"$depends" ||
    fail "the package does not depend on libqt6printsupport6"
dpkg-deb -f "$deb" Recommends | tr ',' '\n' | grep -qx ' *libc-l10n' ||
    fail "the package does not recommend libc-l10n"
[ "$(readlink "$root/usr/bin/mockexam")" = ../lib/mockexam/mockexam ] ||
    fail "bin/mockexam is not a link to lib/mockexam/mockexam"
file -L "$root/usr/lib/mockexam/mockexam" | grep -q ELF || fail "lib/mockexam/mockexam is no program"
[ "$(readlink "$root/usr/bin/mockexam-bank")" = ../lib/mockexam/mockexam-bank ] ||
    fail "bin/mockexam-bank is not a link to lib/mockexam/mockexam-bank"
[ "$(readlink "$root/usr/bin/mockexam-editor")" = ../lib/mockexam/mockexam-editor ] ||
    fail "bin/mockexam-editor is not a link to lib/mockexam/mockexam-editor"
file -L "$root/usr/lib/mockexam/mockexam-editor" | grep -q ELF ||
    fail "lib/mockexam/mockexam-editor is no program"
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
    usr/share/locale/zh_CN/LC_MESSAGES/mockexam-bank.mo usr/share/applications/$editor_id.desktop \
    usr/share/metainfo/$editor_id.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/mockexam-editor.svg \
    usr/share/man/man1/mockexam-editor.1.gz usr/share/mime/packages/mockexam-editor.xml; do
    [ -s "$root/$f" ] || fail "the package has no $f"
done
for icon in mockexam mockexam-editor; do
    for size in 16 22 24 32 48 64 128 256; do
        file "$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png" |
            grep -q "PNG image data, $size x $size" || fail "no $size x $size icon $icon"
    done
done
cmp -s "$root/usr/share/icons/hicolor/scalable/apps/mockexam.svg" \
    "$root/usr/share/icons/hicolor/scalable/apps/mockexam-editor.svg" &&
    fail "the editor's icon is the exam's"
# The editor's window in every language it has a catalogue for (a .ts in the sources).
find "$source_dir/editor" -name '*.ts' -printf '%f\n' | sed 's/\.ts$/.qm/' >"$work/catalogues"
while IFS= read -r qm; do
    [ -s "$root/usr/share/mockexam-editor/translations/$qm" ] || fail "the package has no $qm"
done <"$work/catalogues"
"$root/usr/bin/mockexam-bank" --version | grep -qx "mockexam-bank [0-9.]*" ||
    fail "mockexam-bank --version"
# The editor answers before Qt starts: no display, and no Qt platform named either.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
"${no_display[@]}" "$root/usr/bin/mockexam-editor" --version >"$work/editor.out" 2>&1 ||
    { cat "$work/editor.out" >&2; fail "mockexam-editor --version with no display"; }
grep -qx "mockexam-editor $(dpkg-deb -f "$deb" Version)" "$work/editor.out" ||
    { cat "$work/editor.out" >&2; fail "mockexam-editor --version is not the package's version"; }
"${no_display[@]}" "$root/usr/bin/mockexam-editor" --help >"$work/editor.out" 2>&1 ||
    { cat "$work/editor.out" >&2; fail "mockexam-editor --help with no display"; }
grep -q '^Usage: mockexam-editor' "$work/editor.out" ||
    { cat "$work/editor.out" >&2; fail "mockexam-editor --help gives no usage"; }
bash -n "$root/usr/share/bash-completion/completions/mockexam-bank" || fail "completion syntax"
if command -v groff >/dev/null; then
    for page in mockexam mockexam-bank mockexam-editor; do
        zcat "$root/usr/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>"$work/man.err" ||
            true
        [ ! -s "$work/man.err" ] || { cat "$work/man.err" >&2; fail "man page $page"; }
    done
fi
grep -qx 'StartupWMClass=mockexam' "$root/usr/share/applications/$app_id.desktop" ||
    fail "the desktop entry does not name the window's class"
grep -qx 'StartupWMClass=mockexam-editor' "$root/usr/share/applications/$editor_id.desktop" ||
    fail "the editor's desktop entry does not name its window's class"
# A file manager passes the file it opens.
grep -qx 'Exec=mockexam-editor %f' "$root/usr/share/applications/$editor_id.desktop" ||
    fail "the editor's desktop entry does not take a file"
# The man pages name only the places a bank really lives, never the links in front of them.
for page in mockexam mockexam-bank mockexam-editor; do
    if zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q 'usr/lib/mockexam'; then
        fail "man $page names /usr/lib/mockexam"
    fi
done

# --- No installed binary names the folders it was built from ---
find "$root" -type f | while IFS= read -r f; do
    if [ "$(head -c 4 "$f" | tr -d '\0')" = $'\x7fELF' ] &&
        strings -a "$f" | grep -F -e "$build" -e "$source_dir" >"$work/paths"; then
        echo "${f#"$root"}: $(head -3 "$work/paths")"
    fi
done >"$work/named"
[ ! -s "$work/named" ] || { cat "$work/named" >&2; fail "installed binaries name the build tree"; }

# --- Debian's validators ---
for id in $app_id $editor_id; do
    desktop-file-validate "$root/usr/share/applications/$id.desktop" ||
        fail "desktop-file-validate $id.desktop"
    appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$id.metainfo.xml" \
        >"$work/appstream.log" 2>&1 ||
        { cat "$work/appstream.log" >&2; fail "appstreamcli validate $id.metainfo.xml"; }
    cat "$work/appstream.log"
done
lintian --tag-display-limit 0 --display-info "$deb" >"$work/lintian.log" 2>&1 || true
echo "--- lintian:"
cat "$work/lintian.log"
if grep -q -e '^[EW]: ' -e ' hardening-' "$work/lintian.log"; then
    fail "lintian reports errors, warnings or missing hardening"
fi

# --- A file manager offers the editor for Access files ---
# The caches Debian's triggers build from the installed files (shared-mime-info's, beside this
# system's own types, and the desktop entries' MIME list), read through GIO as GNOME's and
# other file managers read them: .mdb and .accdb files, by name and by their first bytes, are
# Access files, and the editor is the application for them under both names of the type.
desk=$work/desktop
mkdir -p "$desk/mime/packages" "$desk/applications"
cp /usr/share/mime/packages/freedesktop.org.xml \
    "$root/usr/share/mime/packages/mockexam-editor.xml" "$desk/mime/packages/"
cp "$root/usr/share/applications/"*.desktop "$desk/applications/"
update-mime-database "$desk/mime" >/dev/null 2>&1 || fail "update-mime-database"
update-desktop-database "$desk/applications" || fail "update-desktop-database"
in_desktop() {  # in_desktop COMMAND...: with only $desk's types and applications, and bin/ on PATH
    env XDG_DATA_DIRS="$desk" XDG_DATA_HOME="$work/no-home" XDG_CONFIG_HOME="$work/no-home" \
        XDG_CONFIG_DIRS="$work/no-home" PATH="$root/usr/bin:$PATH" "$@"
}
printf '\0\1\0\0Standard Jet DB\0' >"$work/bank.mdb"
printf '\0\1\0\0Standard ACE DB\0' >"$work/bank.accdb"
cp "$work/bank.accdb" "$work/unnamed-ace"
cp "$work/bank.mdb" "$work/unnamed-jet"
for f in bank.mdb bank.accdb unnamed-ace unnamed-jet; do
    type=$(in_desktop gio info -a standard::content-type "$work/$f" |
        sed -n 's/^ *standard::content-type: //p')
    [ "$type" = application/vnd.ms-access ] || fail "a file manager takes $f for ${type:-nothing}"
done
for type in application/vnd.ms-access application/x-msaccess; do
    in_desktop gio mime "$type" >"$work/gio.log" 2>&1 || true
    grep -q "^Default application for .*$type.*: $editor_id.desktop\$" "$work/gio.log" ||
        { cat "$work/gio.log" >&2; fail "a file manager does not offer the editor for $type"; }
done

# --- Install, reinstall, upgrade, downgrade, remove and purge with the real dpkg ---
bash "$source_dir/tests/packaging/install_steps.sh" "$deb" "$source_dir" "$work/steps" ||
    fail "installing, upgrading, downgrading, removing or purging the package"

# The program, started through bin/mockexam, opens the bank through its links: here the links
# are made to point into the unpacked tree, as they point into / on an installed system.
bank=$root/var/lib/mockexam
mkdir -p "$bank"
cp -a "$root/usr/share/mockexam/sample/." "$bank/"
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

# --- The portable folder ---
tar -tzf "$tgz" >"$work/listing"
cut -d/ -f1 "$work/listing" | sort -u >"$work/tops"
[ "$(wc -l <"$work/tops")" -eq 1 ] || fail "the portable archive is not one folder"
top=$(cat "$work/tops")
# Named with the version, so that a newer archive unpacks beside the old folder.
[[ $top == mockexam-*[0-9]-portable ]] || fail "the portable folder $top is not named with the version"
for f in mockexam mockexam-bank mockexam-editor mockexam-dbworker data.mdb picture/ BANK.txt \
    LICENSE locale/zh_CN/LC_MESSAGES/mockexam-bank.mo \
    $(sed 's|^|translations/|' "$work/catalogues"); do
    grep -qx "$top/$f" "$work/listing" || fail "the portable folder has no $f"
done
# The README names everything at the top of the portable folder; BANK.txt names packages that
# exist.
sed -n "s|^$top/\([^/][^/]*\)/\{0,1\}$|\1|p" "$work/listing" | sort -u | while IFS= read -r f; do
    grep -q "\`$f/\{0,1\}\`" "$source_dir/README.md" ||
        { echo "FAILED: the README does not list $f of the portable folder" >&2 && exit 1; }
done || exit 1
tar -xzf "$tgz" -C "$work" "$top/BANK.txt"
for package in libqt6widgets6 libqt6printsupport6 libmdb3 libcsv3 fonts-noto-cjk qt6-wayland; do
    grep -qw "$package" "$work/$top/BANK.txt" || fail "BANK.txt does not name $package"
done
if grep -qw 'qt6-base' "$work/$top/BANK.txt"; then fail "BANK.txt names qt6-base, no package"; fi

echo "packages: $(basename "$deb"), $(basename "$tgz")"
