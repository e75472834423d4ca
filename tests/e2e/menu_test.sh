# From start to leaving: the banner, the title screen, the data directory, the menu, L.
# Usage: bash menu_test.sh <travo> <fixtures>

travo=$(realpath "$1")
fixtures=$2
source "$(dirname "$0")/lib.sh"

e2e_start "$travo"

e2e_wait_for_row 24 "PRESS ENTER"
e2e_expect_screen "$fixtures/screens/banner.txt"
e2e_expect_cursor 24 13
# The middle band blinks in yellow on blue between two bars of blue on blue.
e2e_expect_row_styles 11 34 44
e2e_expect_row_styles 12 5 93 44
e2e_expect_row_styles 13 34 44
e2e_pass "banner"

e2e_keys Enter
e2e_expect_screen "$fixtures/screens/title.txt"
e2e_expect_cursor 15 54
e2e_expect_row_styles 6 93 44
e2e_pass "title screen"

e2e_type 'c:\shares'
e2e_wait_for_row 15 '           WHICH DRIVE AND DIRECTORY ARE YOU USING ? c:\shares'
e2e_expect_cursor 15 63
e2e_keys Enter
e2e_expect_screen "$fixtures/screens/menu.txt"
e2e_expect_cursor 22 40
e2e_expect_row_styles 3 93 44
e2e_pass "menu"

e2e_type L
e2e_keys Enter
e2e_expect_exit 0
e2e_expect_restored
e2e_pass "leaving with L ends with status 0 and gives the terminal back"
