# A window of 80 by 24 (the usual default, and what a status line leaves of 80 by 25): the
# notice says what size is needed and what size there is, every key typed behind it is
# refused with the bell and never acted on later, and after the resize the screen is as it
# was.
# Usage: bash small_terminal_test.sh <travo> <fixtures>

travo=$(realpath "$1")
fixtures=$2
source "$(dirname "$0")/lib.sh"

notice="TRAVO needs a terminal of at least 80 columns and 25 rows"

e2e_start "$travo"
e2e_wait_for_row 24 "PRESS ENTER"
e2e_resize 80 24
e2e_wait_for_row 1 "$notice"
e2e_wait_for_row 2 "This terminal has 80 columns and 24 rows."
# What left the program unseen before: past the banner, a data directory, L and Enter.
e2e_keys Enter
e2e_type 'c:'
e2e_keys Enter
e2e_type L
e2e_keys Enter
sleep 0.5
e2e_has_ended && e2e_fail "the keys typed behind the notice ended the program"
e2e_wait_for_row 1 "$notice"
e2e_pass "keys behind the notice at 80x24 do nothing"

e2e_resize 80 25
e2e_expect_screen "$fixtures/screens/banner.txt"
e2e_expect_cursor 24 13
e2e_pass "after the resize the banner is back, still waiting for its key"

e2e_resize 60 20
e2e_wait_for_row 2 "This terminal has 60 columns and 20 rows."
e2e_resize 80 25
e2e_expect_screen "$fixtures/screens/banner.txt"
e2e_keys Enter
e2e_expect_screen "$fixtures/screens/title.txt"
e2e_type 'A:'
e2e_keys Enter
e2e_expect_screen "$fixtures/screens/menu.txt"
e2e_type L
e2e_keys Enter
e2e_expect_exit 0
e2e_expect_restored
e2e_pass "the notice follows the size; the program goes on where it was"
