# A drive whose folder does not exist, in the built program in a real terminal: the screen says
# Device unavailable, as it always has, and once the program has given the terminal back one
# line on standard error names the drive and its folder, however often the drive was tried.
# Usage: bash drive_folder_test.sh <travo> <fixtures>

travo=$(realpath "$1")
source "$(dirname "$0")/lib.sh"

answer() {
  e2e_type "$1"
  e2e_keys Enter
}

floppy="$E2E_WORK/floppy"
told="travo: drive A: is $floppy, which does not exist"

e2e_start env TRAVO_DRIVE_A="$floppy" TRAVO_PRINTER="$E2E_DIR/LPT1.PRN" "$travo"
e2e_wait_for_row 24 "PRESS ENTER"
e2e_keys Enter
e2e_wait_for "WHICH DRIVE AND DIRECTORY ARE YOU USING ?"
answer 'A:'
e2e_wait_for "TO LEAVE PROGRAM"
for _ in 1 2; do
  answer N
  e2e_wait_for_row 3 "WHICH FINANCIAL YEAR ?"
  answer 1989
  e2e_wait_for "Device unavailable"
  e2e_wait_for "PRESS ANY KEY AND RE-SELECT 'N' FROM THE MENU"
  ! e2e_pane_contains "$floppy" || e2e_fail "the folder is named on the program's own screen"
  e2e_keys x
  e2e_wait_for "TO LEAVE PROGRAM"
done
answer L
e2e_expect_exit 0
e2e_expect_restored
[ "$(e2e_capture | grep -cxF "$told")" = 1 ] ||
  e2e_fail "after the run the terminal does not show [$told] once"
e2e_pass "a missing drive folder: Device unavailable, then one line naming it once the terminal is back"
