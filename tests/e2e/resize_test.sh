# A terminal smaller than 80 by 25 shows a notice instead of the screen until it is made large
# enough again; the screen then comes back as it was, and typing goes on.
# Usage: bash resize_test.sh <travo> <fixtures>

travo=$(realpath "$1")
fixtures=$2
source "$(dirname "$0")/lib.sh"

notice="TRAVO needs a terminal of at least 80 columns and 25 rows"

e2e_start "$travo"
e2e_wait_for_row 24 "PRESS ENTER"
e2e_keys Enter
e2e_expect_screen "$fixtures/screens/title.txt"

e2e_resize 79 25
e2e_wait_for_row 1 "$notice"
e2e_resize 100 30
e2e_expect_screen "$fixtures/screens/title.txt"
e2e_resize 80 24
e2e_wait_for_row 1 "$notice"
e2e_resize 80 25
e2e_expect_screen "$fixtures/screens/title.txt"
e2e_expect_cursor 15 54
e2e_pass "the notice while too small, the screen again when large enough"

e2e_type 'A:'
e2e_keys Enter
e2e_expect_screen "$fixtures/screens/menu.txt"
e2e_type L
e2e_keys Enter
e2e_expect_exit 0
e2e_expect_restored
e2e_pass "typing goes on after the resize"
