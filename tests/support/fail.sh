# How a shell test says that a step went wrong. Source it; a test that has more to show on
# failure (a screenshot, the program's output) defines fail_details, which fail runs.

# fail MESSAGE: ends the test with status 1, MESSAGE on stderr, then the test's fail_details.
fail() {
    echo "FAILED: $*" >&2
    if declare -F fail_details >/dev/null; then
        fail_details
    fi
    exit 1
}

# fail_later MESSAGE: MESSAGE on stderr, and the test goes on, so that one run lists every
# difference; finish_checks then ends it with status 1.
checks_failed=0
fail_later() {
    echo "FAILED: $*" >&2
    checks_failed=1
}

# finish_checks: ends the test, with status 1 if fail_later was called.
finish_checks() {
    exit "$checks_failed"
}
