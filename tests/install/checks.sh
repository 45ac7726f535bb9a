# shellcheck shell=bash
# Sourced by the install tests: a temporary folder that goes when the test
# ends, and fail, which reports a broken check and lets the test go on so one
# run shows every problem. A test ends with: [ $failures -eq 0 ] || exit 1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
