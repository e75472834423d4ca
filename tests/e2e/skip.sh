# How an end-to-end test that cannot run here says so, sourced by the tests that may not.
#
#   e2e_skip "REASON"              skipped: exit 77, which ctest counts as a skip, never a pass
#   e2e_need_tool TOOL PACKAGE     a tool the test needs; missing, a skip on a developer's
#                                  machine and a failure under CI (CI=true), where ./dev has
#                                  installed every tool the tests need

e2e_skip() {
  echo "SKIP: $*"
  exit 77
}

e2e_need_tool() {
  command -v "$1" >/dev/null && return 0
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $1 is not installed (Debian package $2), and under CI every tool is" >&2
    exit 1
  fi
  e2e_skip "$1 is not installed (Debian package $2)"
}
