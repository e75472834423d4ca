# Saving and loading year files in the built program: a data directory typed in lower case on
# the drive that defaults to the working directory, a year file found whatever the case of its
# host name, S then N of the same year, and the files on disk byte for byte.
# Usage: bash yearfile_test.sh <travo> <fixtures>

travo=$(realpath "$1")
fixtures=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

# The host folder is spelt in mixed case, and the example year file in lower case.
mkdir -p "$E2E_WORK/Shares"
cp "$fixtures/yearfiles/1989BS" "$E2E_WORK/Shares/1989bs"

# The bytes of a file as hexadecimal, so that CR LF and every other byte are compared.
hex_of() { od -An -tx1 -v "$1" | tr -d ' \n'; }
hex_of_lines() { printf '%s\r\n' "$@" | od -An -tx1 -v | tr -d ' \n'; }

expect_file() {
  local file=$1
  shift
  [ -f "$file" ] || e2e_fail "no file $file; the folder holds: $(ls -A "$E2E_WORK/Shares")"
  [ "$(hex_of "$file")" = "$(hex_of_lines "$@")" ] ||
    e2e_fail "$file holds: $(od -c "$file")"
}

answer() {
  e2e_type "$1"
  e2e_keys Enter
}

e2e_start env -u TRAVO_DRIVE_C TRAVO_PRINTER="$E2E_DIR/LPT1.PRN" "$travo"
e2e_wait_for_row 24 "PRESS ENTER"
e2e_keys Enter
e2e_wait_for "WHICH DRIVE AND DIRECTORY ARE YOU USING ?"
answer 'c:\shares'
e2e_wait_for "TO LEAVE PROGRAM"

# N: the example year, found as 1989bs.
answer N
e2e_wait_for_row 3 "WHICH FINANCIAL YEAR ?"
answer 1989
e2e_wait_for_row 7 "PORTFOLIO P IS P"
e2e_wait_for_row 8 "AMEND TO ?"
e2e_expect_row_styles 7 93 44
answer ""
e2e_wait_for_row 9 "PORTFOLIO R IS R"
answer ""
e2e_wait_for_row 11 "PORTFOLIO RP IS RP"
answer ""
e2e_wait_for_row 13 "PRESS ENTER"
for row in 1 2 3 4 5 6; do
  expected=("THIS PROGRAM RECOVERS FROM DISK BOUGHT AND SOLD DATA" "" "WHICH FINANCIAL YEAR ? 1989" ""
    '\1989BS BEING RECOVERED' '\1989BS LOADED')
  e2e_row_is "$row" "${expected[$((row - 1))]}" || e2e_fail "row $row is not [${expected[$((row - 1))]}]"
done
answer ""
e2e_wait_for "TO LEAVE PROGRAM"
e2e_pass "load of 1989 from a host file named 1989bs"

# S under a year whose name part is longer than eight characters.
answer S
e2e_wait_for_row 3 "WHICH FINANCIAL YEAR?"
answer 1990-91
e2e_wait_for_row 6 "PRESS ENTER"
e2e_row_is 4 '\1990-91BS BEING SAVED' || e2e_fail "row 4 is not the name being saved"
e2e_row_is 5 'DATA SAVED AS \1990-91BS' || e2e_fail "row 5 is not the name saved"
answer ""
e2e_wait_for "TO LEAVE PROGRAM"
expect_file "$E2E_WORK/Shares/1990-91B.S" \
  '"R","P","RP",1,"31 MARCH 1990","1990-91"' \
  '" 1","1234","ACME","12 MAY 1989","100","250","200","1 JAN 1985"," 50"' \
  '"S","R","100"," 200","100"," 1"'
# Nothing else appeared: no temporary file is left beside the year files.
[ "$(ls -A "$E2E_WORK/Shares" | tr '\n' ' ')" = "1989bs 1990-91B.S " ] ||
  e2e_fail "the folder holds: $(ls -A "$E2E_WORK/Shares")"
e2e_pass "save of 1990-91 as Shares/1990-91B.S"

# N of the same year, with portfolio R renamed, then S again over the same file.
answer N
e2e_wait_for_row 3 "WHICH FINANCIAL YEAR ?"
answer 1990-91
e2e_wait_for_row 6 '\1990-91BS LOADED'
answer ""
e2e_wait_for_row 9 "PORTFOLIO R IS R"
answer smith
e2e_wait_for_row 11 "PORTFOLIO RP IS RP"
answer ""
e2e_wait_for_row 13 "PRESS ENTER"
answer ""
e2e_wait_for "TO LEAVE PROGRAM"
answer S
e2e_wait_for_row 3 "WHICH FINANCIAL YEAR?"
answer 1990-91
e2e_wait_for_row 6 "PRESS ENTER"
answer ""
e2e_wait_for "TO LEAVE PROGRAM"
expect_file "$E2E_WORK/Shares/1990-91B.S" \
  '"SMITH","P","RP",1,"31 MARCH 1990","1990-91"' \
  '" 1","1234","ACME","12 MAY 1989","100","250","200","1 JAN 1985"," 50"' \
  '"S","R","100"," 200","100"," 1"'
expect_file "$E2E_WORK/Shares/1989bs" \
  '"R","P","RP",1,"31 MARCH 1990","1989"' \
  '" 1","1234","ACME","12 MAY 1989","100","250","200","1 JAN 1985"," 50"' \
  '"S","R","100"," 200","100"," 1"'
e2e_pass "load of 1990-91, R renamed SMITH, saved again over the same file"

# A year without a file: the message, then the menu after a key.
answer N
e2e_wait_for_row 3 "WHICH FINANCIAL YEAR ?"
answer 1975
e2e_wait_for_row 8 "                 PRESS ANY KEY AND RE-SELECT 'N' FROM THE MENU"
e2e_row_is 6 "               INVESTMENT DATA IS NOT HELD FOR THE YEAR SELECTED" ||
  e2e_fail "row 6 is not the message of a year without a file"
e2e_type x
e2e_wait_for "TO LEAVE PROGRAM"
e2e_pass "load of a year without a file"

answer L
e2e_expect_exit 0
e2e_expect_restored
e2e_pass "leaving"
