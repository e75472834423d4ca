# Terminal types the program cannot use as they are named: a TERM this system does not
# describe, or none at all, is drawn with xterm-256color and said on standard error at the end;
# TERM=dumb is refused before the terminal is touched, with status 3 and one line saying what
# to do.
# Usage: bash terminal_types_test.sh <travo> <fixtures>

travo=$(realpath "$1")
fixtures=$2
source "$(dirname "$0")/lib.sh"

stand_in="the screen was drawn with the xterm-256color description instead"

# Standard error's lines are wider than the pane: they are looked for joined up again.
said() {
  e2e_capture -J | grep -qF -- "$1"
}

expect_said() {
  e2e_poll said "$1" || e2e_fail "standard error never said: $1"
}

e2e_start env TERM=xterm-kitty "$travo"
e2e_wait_for_row 24 "PRESS ENTER"
e2e_expect_screen "$fixtures/screens/banner.txt"
e2e_expect_row_styles 12 5 93 44
e2e_keys Enter
e2e_expect_screen "$fixtures/screens/title.txt"
e2e_keys Left Home Escape
e2e_type 'A:'
e2e_keys Enter
e2e_expect_screen "$fixtures/screens/menu.txt"
e2e_expect_cursor 22 40
e2e_pass "TERM=xterm-kitty: the banner, the title screen and the menu drawn in colour"
e2e_type L
e2e_keys Enter
e2e_expect_exit 0
e2e_expect_restored
expect_said "travo: TERM=xterm-kitty is not described on this system; $stand_in"
e2e_pass "TERM=xterm-kitty: said at the end, after the terminal was given back"

e2e_start env -u TERM "$travo"
e2e_wait_for_row 24 "PRESS ENTER"
e2e_expect_screen "$fixtures/screens/banner.txt"
e2e_keys Enter
e2e_wait_for "WHICH DRIVE AND DIRECTORY"
e2e_keys C-c
e2e_wait_for "Hit any key to return to system"
sleep 0.3
e2e_keys x
e2e_expect_exit 0
e2e_expect_restored
expect_said "travo: TERM is not set; $stand_in"
e2e_pass "TERM unset: drawn with xterm-256color, Ctrl+C is *Break*, said at the end"

e2e_start env TERM=dumb "$travo"
e2e_expect_exit 3
e2e_expect_restored
expect_said "travo: TRAVO cannot draw its screen on TERM=dumb (its description has no cursor addressing); set TERM to your terminal's type, such as TERM=xterm-256color, or redirect standard input to use the plain-text mode"
e2e_pane_contains "PRESS ENTER" && e2e_fail "the banner was drawn on a dumb terminal"
e2e_pass "TERM=dumb: refused with status 3 and what to do"

# A terminal without colours: the banner's line shows once, in reverse video, its two shadows
# (blue on blue, hidden on a colour screen) as blank rows in reverse video.
sed '11s/.*//;13s/.*//' "$fixtures/screens/banner.txt" > "$E2E_DIR/banner_without_colours.txt"
e2e_start env TERM=vt100 "$travo"
e2e_wait_for_row 24 "PRESS ENTER"
e2e_expect_screen "$E2E_DIR/banner_without_colours.txt"
for row in 11 12 13; do e2e_expect_row_styles "$row" 7; done
e2e_keys Enter
e2e_expect_screen "$fixtures/screens/title.txt"
e2e_pass "TERM=vt100: the banner's hidden rows 11 and 13 blank, in reverse video"
