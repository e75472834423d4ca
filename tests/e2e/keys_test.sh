# The keys of the line editor as a real terminal sends them, typed at the data-directory prompt
# (the answer starts in column 54 of row 15).
# Usage: bash keys_test.sh <travo> <fixtures>

travo=$(realpath "$1")
source "$(dirname "$0")/lib.sh"

prompt='           WHICH DRIVE AND DIRECTORY ARE YOU USING ? '

# Sends the keys, then expects row 15 to read the prompt and the answer, and the cursor to
# stand in the column given.
step() {
  local answer=$1 column=$2
  shift 2
  e2e_keys "$@"
  e2e_wait_for_row 15 "$prompt$answer"
  e2e_expect_cursor 15 "$column"
}

e2e_start "$travo"
e2e_wait_for_row 24 "PRESS ENTER"
e2e_keys Enter
e2e_wait_for_row 15 "$prompt"

e2e_type 'ONE TWO'
e2e_wait_for_row 15 "${prompt}ONE TWO"
step 'ONE TWO' 58 C-Left
step 'ONE TWO' 54 C-Left
step 'ONE TWO' 58 C-Right
step 'ONE TWO' 54 Home
step 'ONE TWO' 61 End
step 'ONE TWO' 60 Left
step 'ONE TWO' 61 Right
step 'ONE TWO ' 62 Right
step 'ONE TWO' 61 BSpace
step 'ONE TWO' 59 Left Left
step 'ONE T' 59 C-End
step 'ONE T' 59 F1 PageUp NPage
step 'ONE T' 59 Up Down C-Home M-x
step 'OE T' 55 Home Right DC
step 'OXE T' 56 IC X
step '' 54 Escape
e2e_pass "editing keys"

e2e_type '£½'
step '£½' 56
e2e_keys Enter
e2e_wait_for "MENU"
e2e_pass "characters of the PC's set typed as UTF-8"

e2e_type L
e2e_keys Enter
e2e_expect_exit 0
e2e_expect_restored
e2e_pass "left with status 0"
