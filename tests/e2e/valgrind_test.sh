# Memory check under valgrind memcheck: no error and no memory definitely lost, in three whole
# runs: the scripted journey and the open-files test (shell_tests), the built program on a
# redirected input (the stream terminal), and the built program in a real terminal (tmux, the
# tty terminal). Skipped when valgrind is not installed, and for a build with the address
# sanitizer, which cannot run under valgrind.
# Usage: bash valgrind_test.sh <travo> <fixtures>

set -u
travo=$(realpath "$1")

source "$(dirname "$0")/skip.sh"
e2e_need_tool valgrind valgrind
if grep -qa __asan_init "$travo"; then
  e2e_skip "$travo is built with the address sanitizer"
fi

logs=$(mktemp -d "${TMPDIR:-/tmp}/travo-valgrind.XXXXXX")
memcheck=(valgrind --tool=memcheck --error-exitcode=99 --leak-check=full
          --show-leak-kinds=definite --errors-for-leak-kinds=definite --num-callers=30)

fail() {
  echo "FAIL: $*" >&2
  for log in "$logs"/*.log; do
    [ -s "$log" ] && { echo "--- $log:" >&2; cat "$log" >&2; }
  done
  rm -rf "$logs"
  exit 1
}

# 1. The scripted journey and the open-files checks, in the test program.
shell_tests="$(dirname "$travo")/tests/shell_tests"
[ -x "$shell_tests" ] || fail "no test program at $shell_tests"
"${memcheck[@]}" --log-file="$logs/scripted.log" "$shell_tests" \
  --gtest_filter='ScriptedJourney.*:OpenFiles.*' >"$logs/scripted.out" 2>&1 ||
  fail "the scripted journey under valgrind (status $?): $(tail -5 "$logs/scripted.out")"
echo "PASS: the scripted journey and the open-files checks, without memory errors or leaks"

# 2. The built program reading its keys from a pipe: a transaction added and saved, the list,
# then L.
mkdir -p "$logs/C"
keys=$'\rC:\rA\r1990\r1\r31 MARCH 1991\r1234\rACME\r100\r12 MAY 1990\r130\r200\r100\r1 JAN 1985\r100\rS\rR\r\r\r1990\r\rR\r\rL\r'
printf '%s' "$keys" | TRAVO_DRIVE_C="$logs/C" TRAVO_PRINTER="$logs/LPT1.PRN" \
  "${memcheck[@]}" --log-file="$logs/stream.log" "$travo" >"$logs/stream.out" 2>&1 ||
  fail "the program on a pipe under valgrind (status $?)"
[ -f "$logs/C/1990BS" ] || fail "the program on a pipe saved nothing"
echo "PASS: the program on a pipe, without memory errors or leaks"

# 3. The built program in a real terminal.
export E2E_TIMEOUT=${E2E_TIMEOUT:-90}
source "$(dirname "$0")/lib.sh"
mkdir -p "$E2E_WORK/C"

answer_at() {
  e2e_wait_for_row "$1" "$2"
  e2e_type "$3"
  e2e_keys Enter
}

e2e_start env TRAVO_DRIVE_C="$E2E_WORK/C" TRAVO_PRINTER="$E2E_DIR/LPT1.PRN" \
  "${memcheck[@]}" --log-file="$logs/curses.log" "$travo"
e2e_wait_for_row 24 "PRESS ENTER"
e2e_keys Enter
e2e_wait_for "WHICH DRIVE AND DIRECTORY ARE YOU USING ?"
e2e_type "C:"
e2e_keys Enter
e2e_wait_for "TO LEAVE PROGRAM"
e2e_type A
e2e_keys Enter
answer_at 3 "WHICH FINANCIAL YEAR ?" "1990"
answer_at 5 "HOW MANY TRANSACTIONS ?" "1"
answer_at 7 "AT WHAT DATE ?" "31 MARCH 1991"
answer_at 2 "COMPANY REFERENCE NUMBER ?" "1234"
answer_at 3 "NAME OF FIRM ?" "ACME"
answer_at 4 "QTY SHARES BOUGHT/SOLD ?" "100"
answer_at 5 "DATE OF TRANSACTION ?" "12 MAY 1990"
answer_at 6 "TRANSACTION RPI?" "130"
answer_at 7 "VALUE OF TRANSACTION?" "200"
answer_at 8 "ORIGINAL COST?" "100"
answer_at 9 "DATE OF ORIGINAL COST?" "1 JAN 1985"
answer_at 10 "ORIGINAL RPI ?" "100"
answer_at 12 "SHARES BOUGHT(B) OR SOLD(S) ?" "S"
answer_at 14 "INVESTOR R,P OR RP ?" "R"
answer_at 16 "PRESS ENTER" ""
answer_at 3 "PRESS ENTER" ""
answer_at 3 "WHICH FINANCIAL YEAR?" "1990"
answer_at 6 "PRESS ENTER" ""
# Loaded again, with portfolio R named, so that the printed report has something to print.
e2e_wait_for "TO LEAVE PROGRAM"
e2e_type N
e2e_keys Enter
answer_at 3 "WHICH FINANCIAL YEAR ?" "1990"
answer_at 8 "AMEND TO ?" ""
answer_at 10 "AMEND TO ?" "smith"
answer_at 12 "AMEND TO ?" ""
answer_at 13 "PRESS ENTER" ""
e2e_wait_for "TO LEAVE PROGRAM"
e2e_type P
e2e_keys Enter
e2e_wait_for "WHICH PORTFOLIO R,P OR RP ?"
e2e_type R
e2e_keys Enter
e2e_poll test -s "$E2E_DIR/LPT1.PRN" || e2e_fail "nothing was printed"
e2e_wait_for "TO LEAVE PROGRAM"
e2e_wait_stable
e2e_type L
e2e_keys Enter
status=$(e2e_exit_status) || exit 1
[ "$status" = 0 ] || fail "the program in a terminal under valgrind ended with status $status"
echo "PASS: the program in a terminal, without memory errors or leaks"
rm -rf "$logs"
