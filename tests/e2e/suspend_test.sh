# Ctrl+Z in a shell with job control: the program stops as a job does, the shell's screen and
# prompt come back, and fg takes the terminal again with the screen and the answer being typed
# as they were; the answer goes on from there.
# Usage: bash suspend_test.sh <travo> <fixtures>

travo=$(realpath "$1")
fixtures=$2
source "$(dirname "$0")/lib.sh"

# An interactive bash of its own in the pane, the program run from its prompt.
e2e_start env PS1='SHELL$ ' HISTFILE=/dev/null bash --norc --noprofile -i
e2e_wait_for 'SHELL$'
e2e_type "$travo"
e2e_keys Enter
e2e_wait_for_row 24 "PRESS ENTER"
e2e_keys Enter
e2e_wait_for "WHICH DRIVE AND DIRECTORY"
e2e_type 'A'
e2e_wait_for_row 15 '           WHICH DRIVE AND DIRECTORY ARE YOU USING ? A'
e2e_keys C-z
e2e_wait_for "Stopped"
e2e_pane_contains "WHICH DRIVE AND DIRECTORY" && e2e_fail "the program's screen stayed after Ctrl+Z"
flags=$(e2e_tmux display-message -p -t "$E2E_TARGET" 'alternate #{alternate_on} keypad #{keypad_cursor_flag}')
[ "$flags" = "alternate 0 keypad 0" ] || e2e_fail "the terminal was not given back at the stop: $flags"
e2e_pass "Ctrl+Z: the program stopped, the shell's screen and prompt back"

e2e_type 'fg'
e2e_keys Enter
e2e_wait_for_row 15 '           WHICH DRIVE AND DIRECTORY ARE YOU USING ? A'
e2e_expect_cursor 15 55
e2e_type ':'
e2e_keys Enter
e2e_expect_screen "$fixtures/screens/menu.txt"
e2e_pass "fg: the screen painted again with the answer, which went on to A: and the menu"

e2e_type L
e2e_keys Enter
e2e_wait_for 'SHELL$'
e2e_type 'exit'
e2e_keys Enter
e2e_expect_restored
e2e_pass "left with L after the stop: the shell's terminal as it was"
