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

# A terminal without a screen of its own (TERM=linux): killed, the program leaves the shell on
# the bottom row after a new line, as a normal end does, not on the row the cursor was on (the
# question's, row 15); the program's last screen scrolls up above what the shell says.
e2e_start env TERM=linux "$travo"
e2e_wait_for_row 24 "PRESS ENTER"
e2e_keys Enter
e2e_wait_for "WHICH DRIVE AND DIRECTORY"
pid=$(e2e_program_pid)
kill -TERM "$pid"
e2e_expect_exit 143
# The shell's "Terminated" on the row the new line left blank, then the wrapper's line and the
# row its new line leaves: the screen three rows higher.
e2e_wait_for_row 24 "E2E: THE PROGRAM HAS ENDED"
e2e_row 23 | grep -q "Terminated" || e2e_fail "the shell's Terminated is not on row 23"
e2e_row_is 12 '           WHICH DRIVE AND DIRECTORY ARE YOU USING ?' ||
  e2e_fail "the title screen did not scroll up above the shell's lines"
e2e_pass "TERM=linux, killed at the title screen: the shell goes on below the screen"
