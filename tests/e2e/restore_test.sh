# The terminal is given back however the program ends: killed by a signal, or by Ctrl+C in an
# answer.
# Usage: bash restore_test.sh <travo> <fixtures>

travo=$(realpath "$1")
source "$(dirname "$0")/lib.sh"

e2e_start "$travo"
e2e_wait_for_row 24 "PRESS ENTER"
pid=$(e2e_program_pid)
[ -n "$pid" ] || e2e_fail "no program running in the pane"
kill -TERM "$pid"
e2e_expect_exit 143
e2e_expect_restored
e2e_pass "killed with SIGTERM at the banner: the terminal is restored"

e2e_start "$travo"
e2e_wait_for_row 24 "PRESS ENTER"
e2e_keys Enter
e2e_wait_for "WHICH DRIVE AND DIRECTORY"
e2e_type 'AB'
e2e_keys Home C-c
e2e_wait_for_row 15 '           WHICH DRIVE AND DIRECTORY ARE YOU USING ? AB*Break*'
e2e_wait_for "Hit any key to return to system"
# Keys typed within the short pause before the wait are thrown away, as on the PC.
sleep 0.3
e2e_keys x
e2e_expect_exit 0
e2e_expect_restored
e2e_pass "Ctrl+C in an answer: *Break*, a key, status 0, the terminal restored"
