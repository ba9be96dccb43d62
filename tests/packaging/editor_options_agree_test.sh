#!/usr/bin/env bash
# The bank editor's information options, as a terminal or a package's script meets them: with
# no display at all, `--help`, `-h` and `--version` answer on stdout and exit 0 (before Qt
# starts, which would fail there); a full stdout is an error, with a line on stderr; after
# `--` they are file names. The man page's OPTIONS are exactly the options --help lists.
#   editor_options_agree_test.sh MOCKEXAM_EDITOR MAN_PAGE VERSION
set -euo pipefail

editor=$1 man=$2 version=$3
source "$(dirname "$0")/../support/fail.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
no_display() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"
}

for request in --help -h; do
    if no_display "$editor" "$request" >"$work/out" 2>"$work/err"; then
        grep -q '^Usage: mockexam-editor' "$work/out" || fail_later "$request gives no usage"
        [ ! -s "$work/err" ] || fail_later "$request writes to stderr: $(head -2 "$work/err")"
    else
        fail_later "$request with no display exits $?: $(head -2 "$work/err")"
    fi
done
# An information option answers wherever it stands among other arguments.
no_display "$editor" bank.mdb --version >"$work/out" 2>"$work/err" ||
    fail_later "--version with no display exits $?: $(head -2 "$work/err")"
[ "$(cat "$work/out")" = "mockexam-editor $version" ] ||
    fail_later "--version gives '$(head -2 "$work/out")', not 'mockexam-editor $version'"
if no_display "$editor" --help >/dev/full 2>"$work/err"; then
    fail_later "--help into a full stdout exits 0"
fi
grep -q '^mockexam-editor: cannot write to standard output' "$work/err" ||
    fail_later "--help into a full stdout does not say why: $(head -2 "$work/err")"
# After --, --version is a file to open: the window is started, which fails with no display.
if no_display "$editor" -- --version >"$work/out" 2>"$work/err"; then
    fail_later "-- --version was answered, not taken as a file"
fi
if grep -q '^mockexam-editor [0-9]' "$work/out"; then fail_later "-- --version printed the version"; fi

# The option names in a list of options ("-h, --help", "--papers N" give -h, --help, --papers).
option_names() {
    grep -o -E -- '(^| )-{1,2}[a-z][-a-z]*' | tr -d ' ' | sort -u
}
help_options=$(no_display "$editor" --help | sed -n 's/^  \(-.*[^ ]\)  .*/\1/p' | option_names)
[ -n "$help_options" ] || fail_later "--help lists no options"
man_options=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$man" | sed -n '/^\.TP/{n;p;}' |
    sed 's/\\-/-/g' | option_names)
missing=$(comm -23 <(echo "$help_options") <(echo "$man_options"))
extra=$(comm -13 <(echo "$help_options") <(echo "$man_options"))
[ -z "$missing" ] || fail_later "the man page lacks: $(echo $missing)"
[ -z "$extra" ] || fail_later "the man page names what --help does not: $(echo $extra)"
finish_checks
