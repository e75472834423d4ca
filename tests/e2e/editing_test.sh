# Adding one transaction in the built program: the index allowance, indexed cost and capital
# gain appear on their rows as they are worked out, and the save that ends the addition leaves
# the year file on drive C byte for byte.
# Usage: bash editing_test.sh <travo> <fixtures>

travo=$(realpath "$1")
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_WORK/C"

# The bytes of a file as hexadecimal, so that CR LF and every other byte are compared.
hex_of() { od -An -tx1 -v "$1" | tr -d ' \n'; }
hex_of_lines() { printf '%s\r\n' "$@" | od -An -tx1 -v | tr -d ' \n'; }

# Waits for a prompt on its row, then types the answer and Enter.
answer_at() {
  e2e_wait_for_row "$1" "$2"
  e2e_type "$3"
  e2e_keys Enter
}

e2e_start env TRAVO_DRIVE_C="$E2E_WORK/C" TRAVO_PRINTER="$E2E_DIR/LPT1.PRN" "$travo"
e2e_wait_for_row 24 "PRESS ENTER"
e2e_keys Enter
e2e_wait_for "WHICH DRIVE AND DIRECTORY ARE YOU USING ?"
e2e_type "C:"
e2e_keys Enter
e2e_wait_for "TO LEAVE PROGRAM"
e2e_type A
e2e_keys Enter

answer_at 3 "WHICH FINANCIAL YEAR ?" "1989"
answer_at 5 "HOW MANY TRANSACTIONS ?" "1"
answer_at 7 "AT WHAT DATE ?" "31 march 1990"
e2e_wait_for_row 1 "THIS IS TRANSACTION   1"
answer_at 2 "COMPANY REFERENCE NUMBER ?" "1234"
answer_at 3 "NAME OF FIRM ?" "acme"
answer_at 4 "QTY SHARES BOUGHT/SOLD ?" "100"
answer_at 5 "DATE OF TRANSACTION ?" "12 may 1989"
answer_at 6 "TRANSACTION RPI?" "130"
answer_at 7 "VALUE OF TRANSACTION?" "200"
answer_at 8 "ORIGINAL COST?" "100"
answer_at 9 "DATE OF ORIGINAL COST?" "1 jan 1985"
answer_at 10 "ORIGINAL RPI ?" "100"
# Each figure is written with its sign blank and a trailing blank, which the pane shows as an
# empty cell: the rows are compared right-trimmed.
e2e_wait_for_row 11 "INDEX ALLOWANCE =  1.299 "
answer_at 12 "SHARES BOUGHT(B) OR SOLD(S) ?" "s"
e2e_wait_for_row 13 "INDEXED COST  129.9 "
answer_at 14 "INVESTOR R,P OR RP ?" "r"
e2e_wait_for_row 15 "CAPITAL GAIN =  70.1 "
e2e_wait_for_row 16 "PRESS ENTER"
e2e_expect_cursor 16 13
e2e_pass "the figures of 130 against 100, cost 100 and value 200"

e2e_keys Enter
e2e_wait_for_row 2 "THAT WAS THE LAST ONE."
e2e_wait_for_row 3 "PRESS ENTER"
e2e_keys Enter
answer_at 3 "WHICH FINANCIAL YEAR?" "1989"
e2e_wait_for_row 5 'DATA SAVED AS \1989BS'
e2e_keys Enter
e2e_wait_for "TO LEAVE PROGRAM"

file="$E2E_WORK/C/1989BS"
[ -f "$file" ] || e2e_fail "no year file; drive C holds: $(ls -A "$E2E_WORK/C")"
[ "$(hex_of "$file")" = "$(hex_of_lines \
  '"R","P","RP",1,"31 MARCH 1990","1989"' \
  '" 1","1234","ACME","12 MAY 1989","100","200","100","1 JAN 1985"," 70.1"' \
  '"S","R","100"," 129.9","130"," 1.299"')" ] || e2e_fail "$file holds: $(od -c "$file")"
e2e_pass "the addition is saved as 1989BS on drive C"

e2e_type L
e2e_keys Enter
e2e_expect_exit 0
