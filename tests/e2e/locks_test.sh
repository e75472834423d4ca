# The folder's lock in the built program, held by another program (flock(1) on the folder, as
# a save of another session holds it): a save that waits says so on the row below its answer,
# then goes on once the lock is let go, or is refused as "Permission denied" when the 10 s are
# up; a sub-command kept waiting past its 10 s reads the year anyway, says so once, and ends
# as if it had not waited; a sub-command waits for a writer that holds the folder with the
# year half written (without the shared lock it would read half a year); and a PDF printer
# killed part-way leaves no file under a report's name.
# Usage: bash locks_test.sh <travo> <fixtures>

travo=$(realpath "$1")
fixtures=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

command -v flock > /dev/null || e2e_fail "flock is not installed (util-linux)"

shares="$E2E_WORK/Shares"
mkdir -p "$shares"
year="$fixtures/yearfiles/1989BS"
cp "$year" "$shares/1989BS"
release="$E2E_DIR/release"

# Another program holds the folder until `let_go`, or until the script ends, however it ends.
holder=
hold_folder() {
  rm -f "$release"
  mkfifo "$release"
  flock -x "$shares" -c "cat $(printf '%q' "$release") > /dev/null" < /dev/null > /dev/null 2>&1 &
  holder=$!
  local tries=0
  while flock -n -s "$shares" true; do
    tries=$((tries + 1))
    [ "$tries" -lt 200 ] || e2e_fail "the folder was never held"
    sleep 0.05
  done
}
let_go() {
  echo > "$release"
  wait "$holder"
  holder=
}
printing=
end_of_script() {
  [ -z "$holder" ] || timeout 5 bash -c 'echo > "$1"' _ "$release"
  [ -z "$printing" ] || kill -KILL "$printing" 2> /dev/null
  e2e_cleanup
}
trap end_of_script EXIT

answer() {
  e2e_type "$1"
  e2e_keys Enter
}

waiting="WAITING FOR ANOTHER PROGRAM TO FINISH SAVING"

e2e_start env TRAVO_DRIVE_C="$E2E_WORK" TRAVO_PRINTER="$E2E_DIR/LPT1.PRN" "$travo"
e2e_wait_for_row 24 "PRESS ENTER"
e2e_keys Enter
e2e_wait_for "WHICH DRIVE AND DIRECTORY ARE YOU USING ?"
answer 'c:\shares'
e2e_wait_for "TO LEAVE PROGRAM"

# The save waits for the other program, and says so under the year typed.
hold_folder
answer S
e2e_wait_for_row 3 "WHICH FINANCIAL YEAR?"
answer 1990
e2e_wait_for_row 4 "$waiting"
e2e_row_is 3 "WHICH FINANCIAL YEAR? 1990" || e2e_fail "the year typed is not shown while the save waits"
e2e_cursor_is 4 1 || e2e_fail "the cursor is not at the start of the waiting row: $(e2e_cursor)"
let_go
e2e_wait_for_row 6 "PRESS ENTER"
e2e_row_is 4 '\1990BS BEING SAVED' || e2e_fail "row 4 is not the year being saved once the lock is had"
e2e_row_is 5 'DATA SAVED AS \1990BS' || e2e_fail "row 5 is not the year saved"
[ -f "$shares/1990BS" ] || e2e_fail "no year saved once the lock was had"
answer ""
e2e_wait_for "TO LEAVE PROGRAM"
e2e_pass "a save that waits for another program says so below the year typed, then saves once it is done"

# Held for good: after 10 s the save is refused as before. Meanwhile a sub-command, kept
# waiting past its 10 s too, reads the year anyway.
hold_folder
started=$SECONDS
"$travo" check "$shares/1989BS" > "$E2E_DIR/check.out" 2> "$E2E_DIR/check.err" &
checking=$!
answer S
e2e_wait_for_row 3 "WHICH FINANCIAL YEAR?"
answer 1990
e2e_wait_for_row 4 "$waiting"
E2E_TIMEOUT=20 e2e_wait_for_row 5 "Permission denied"
e2e_row_is 4 "" || e2e_fail "the waiting row is left once the wait is up"
e2e_row_is 7 "             PRESS ANY KEY AND RE-INSERT DRIVE AND DIRECTORY" ||
  e2e_fail "a refused save does not ask for the drive and directory"
wait "$checking"
check_status=$?
[ $((SECONDS - started)) -ge 9 ] || e2e_fail "the check did not wait for the save"
[ "$check_status" = 0 ] || e2e_fail "a check kept waiting ends with status $check_status"
[ "$(cat "$E2E_DIR/check.out")" = "$shares/1989BS: year 1989, as at 31 MARCH 1990, 1 transaction" ] ||
  e2e_fail "the check kept waiting did not read the year: $(cat "$E2E_DIR/check.out")"
[ "$(cat "$E2E_DIR/check.err")" = "travo check: $shares: a save has held the folder for 10 s; its year files are read without waiting longer, as a save leaves each whole at every moment" ] ||
  e2e_fail "the check kept waiting does not say so once: $(cat "$E2E_DIR/check.err")"
let_go
e2e_keys x
e2e_wait_for "WHICH DRIVE AND DIRECTORY ARE YOU USING ?"
answer 'c:\shares'
e2e_wait_for "TO LEAVE PROGRAM"
answer L
e2e_expect_exit 0
e2e_pass "held for 10 s: the save is refused as Permission denied; a check reads the year anyway and says so"

# A writer holding the folder with the year half written, as a save in place would leave it:
# the check waits for it and reads the year whole.
cp "$year" "$E2E_DIR/whole"
flock -x "$shares" -c "head -c 60 $(printf '%q' "$year") > $(printf '%q' "$shares/1989BS"); : > $(printf '%q' "$E2E_DIR/half"); sleep 1; cat $(printf '%q' "$E2E_DIR/whole") > $(printf '%q' "$shares/1989BS")" &
writer=$!
tries=0
until [ -e "$E2E_DIR/half" ]; do
  tries=$((tries + 1))
  [ "$tries" -lt 500 ] || e2e_fail "the writer never held the folder"
  sleep 0.02
done
"$travo" check "$shares/1989BS" > "$E2E_DIR/check.out" 2> "$E2E_DIR/check.err"
check_status=$?
wait "$writer"
[ "$check_status" = 0 ] && [ ! -s "$E2E_DIR/check.err" ] ||
  e2e_fail "the check read the year half written: status $check_status, $(cat "$E2E_DIR/check.out" "$E2E_DIR/check.err")"
e2e_pass "a check waits for a writer that holds the folder, and reads the year whole"

# The PDF printer killed at the portfolio question, once the report's first bytes are out and
# its file is open in the folder (seen among the program's descriptors): nothing under a
# report's name.
pdfs="$E2E_DIR/pdfs"
mkdir -p "$pdfs"
# Portfolio R with a name of its own, so that P asks which portfolio.
sed '1s/^"R"/"SMITH"/' "$year" > "$shares/1989BS"
keys="$E2E_DIR/keys"
mkfifo "$keys"
TRAVO_DRIVE_C="$E2E_WORK" TRAVO_PRINTER="pdf:$pdfs" "$travo" < "$keys" > "$E2E_DIR/printing.txt" 2>&1 &
printing=$!
exec 3> "$keys"
printf '%s\n' '' 'c:\shares' N 1989 '' '' '' '' P >&3
tries=0
until find "/proc/$printing/fd" -lname "$pdfs/*" 2> /dev/null | grep -q .; do
  tries=$((tries + 1))
  [ "$tries" -lt 500 ] || e2e_fail "the report never opened its PDF: $(cat "$E2E_DIR/printing.txt")"
  sleep 0.02
done
[ -z "$(find "$pdfs" -name 'travo-*.pdf')" ] || e2e_fail "a PDF stands under its name before the report is done"
kill -KILL "$printing"
wait "$printing" 2> /dev/null
printing=
exec 3>&-
[ -z "$(find "$pdfs" -name 'travo-*.pdf')" ] || e2e_fail "the killed report left $(ls -A "$pdfs")"
e2e_pass "a PDF report killed part-way leaves no file under a report's name"
