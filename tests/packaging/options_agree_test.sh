#!/usr/bin/env bash
# The bank tool's man page and bash completion offer what `mockexam-bank --help` and each
# command's --help offer: every command and option, and the completion nothing else.
#   options_agree_test.sh MOCKEXAM_BANK MAN_PAGE COMPLETION
set -euo pipefail

tool=$1 man=$2 completion=$3
source "$(dirname "$0")/../support/fail.sh"

# The option names a --help lists ("-o,--output TEXT ..." gives -o and --output).
help_options() {
    LC_ALL=C "$tool" "$@" --help | sed -n 's/^  \(-[^ ]*\).*/\1/p' | tr ',' '\n' | sort -u
}
commands=$(LC_ALL=C "$tool" --help | sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z]*\) .*/\1/p')
[ -n "$commands" ] || fail_later "mockexam-bank --help lists no commands"
# The man page's text with its escaped hyphens as plain ones.
man_text=$(sed 's/\\-/-/g' "$man")

completion_words() {  # the words the completion offers for COMMAND ("" for none)
    if [ -z "$1" ]; then
        echo "$(sed -n 's/^ *local commands="\(.*\)"/\1/p' "$completion")"
        sed -n 's/.*compgen -W "\$commands \([^"]*\)".*/\1/p' "$completion"
    else
        sed -n "s/^ *$1) options=\"\(.*\)\" ;;/\1/p" "$completion"
    fi | tr ' ' '\n' | sed '/^$/d' | sort -u
}

compare() {  # compare WHAT EXPECTED GIVEN
    local missing extra
    missing=$(comm -23 <(echo "$2") <(echo "$3"))
    extra=$(comm -13 <(echo "$2") <(echo "$3"))
    [ -z "$missing" ] || fail_later "$1 lacks: $(echo $missing)"
    [ -z "$extra" ] || fail_later "$1 offers what --help does not: $(echo $extra)"
}

compare "the completion of mockexam-bank" \
    "$( (echo "$commands" && help_options) | sort -u)" "$(completion_words "")"
for command in $commands; do
    compare "the completion of mockexam-bank $command" "$(help_options "$command")" \
        "$(completion_words "$command")"
    grep -q "mockexam-bank $command" <<<"$man_text" ||
        fail_later "the man page has no synopsis of $command"
    for option in $(help_options "$command"); do
        grep -qw -e "$option" <<<"$man_text" || fail_later "the man page does not name $command's $option"
    done
done
for option in $(help_options); do
    grep -qw -e "$option" <<<"$man_text" || fail_later "the man page does not name $option"
done
finish_checks
