# The reports in the built program: a year file loaded with N, then V of portfolio P on the
# screen (the screen at the pause between the sections against a fixture) and P with
# TRAVO_PRINTER naming a file, that file compared byte for byte with a fixture.
# Usage: bash reports_test.sh <travo> <fixtures>

travo=$(realpath "$1")
fixtures=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

# Two sold lines and one bought line of portfolio P, and a sold line of R, as a year file.
mkdir -p "$E2E_WORK/SHARES"
cp "$fixtures/yearfiles/two_sold_of_p" "$E2E_WORK/SHARES/1989BS"

printer="$E2E_DIR/PRINTER.PRN"

answer() {
  e2e_type "$1"
  e2e_keys Enter
}

e2e_start env -u TRAVO_DRIVE_C TRAVO_PRINTER="$printer" "$travo"
e2e_wait_for_row 24 "PRESS ENTER"
e2e_keys Enter
e2e_wait_for "WHICH DRIVE AND DIRECTORY ARE YOU USING ?"
answer 'c:\shares'
e2e_wait_for "TO LEAVE PROGRAM"

answer N
e2e_wait_for_row 3 "WHICH FINANCIAL YEAR ?"
answer 1989
e2e_wait_for_row 8 "AMEND TO ?"
answer ""
e2e_wait_for_row 10 "AMEND TO ?"
answer ""
e2e_wait_for_row 12 "AMEND TO ?"
answer ""
e2e_wait_for_row 13 "PRESS ENTER"
answer ""
e2e_wait_for "TO LEAVE PROGRAM"
e2e_pass "year 1989 loaded"

# V: no pause among two sold lines; the first pause is the one between the sections.
answer V
e2e_wait_for_row 4 "WHICH PORTFOLIO R,P OR RP ?"
e2e_row_is 1 "                                FINANCIAL YEAR 1989/90" || e2e_fail "row 1 is not the year"
answer P
e2e_expect_screen "$fixtures/reports/show_portfolio_p_two_sold.txt"
e2e_expect_cursor 21 12
answer ""
# The bought section, then the end of P: a pause, a blank line, a pause.
e2e_poll e2e_row_is 24 "PRESS ENTER" || e2e_fail "no pause at the end of the bought section"
e2e_row_is 23 "                                          TOTALS         1234.50" ||
  e2e_fail "row 23 is not the bought total"
answer ""
e2e_poll e2e_row_is 22 "PRESS ENTER" || e2e_fail "the first end pause did not move up"
e2e_row_is 23 "" || e2e_fail "no blank line between the end pauses"
answer ""
e2e_wait_for "TO LEAVE PROGRAM"
e2e_pass "V of portfolio P with its pauses"

# P: the question is asked below the menu, the report goes to the file.
answer P
e2e_wait_for "WHICH PORTFOLIO R,P OR RP ?"
answer P
e2e_wait_for "TO LEAVE PROGRAM"
printed_whole() { cmp -s "$printer" "$fixtures/reports/print_portfolio_p_two_sold.prn"; }
e2e_poll printed_whole || e2e_fail "the printer file differs: $(cmp "$printer" "$fixtures/reports/print_portfolio_p_two_sold.prn" 2>&1)"
e2e_pass "P of portfolio P into TRAVO_PRINTER, byte for byte"

answer L
e2e_expect_exit 0
e2e_expect_restored
e2e_pass "left with status 0"
