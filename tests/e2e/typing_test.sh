# What a terminal may send besides keys, typed at the data-directory prompt (the answer starts
# in column 54 of row 15): a byte that is no UTF-8 loses nothing after it, typographic quotes
# and dashes are typed as the plain ones, mouse reports type nothing.
# Usage: bash typing_test.sh <travo> <fixtures>

travo=$(realpath "$1")
fixtures=$2
source "$(dirname "$0")/lib.sh"

prompt='           WHICH DRIVE AND DIRECTORY ARE YOU USING ? '

# Bytes as they are, in hexadecimal.
send_bytes() {
  e2e_keys -H "$@"
}

e2e_start "$travo"
e2e_wait_for_row 24 "PRESS ENTER"
e2e_keys Enter
e2e_wait_for_row 15 "$prompt"

e2e_type 'AB'
send_bytes a3
e2e_type 'CDEF'
e2e_wait_for_row 15 "${prompt}ABCDEF"
send_bytes e9 c0 80 e2 82
e2e_type 'GH'
e2e_wait_for_row 15 "${prompt}ABCDEFGH"
e2e_expect_cursor 15 62
e2e_keys Escape
e2e_wait_for_row 15 "$prompt"
e2e_pass "a Latin-1 pound sign, e acute, an overlong and a cut-short character lose nothing after them"

e2e_type 'O’NEIL – “A, B”'
e2e_wait_for_row 15 "${prompt}O'NEIL - \"A, B\""
e2e_keys Escape
e2e_wait_for_row 15 "$prompt"
e2e_pass "typographic quotes and dashes typed as the plain ones"

e2e_type 'A'
# An SGR click pressed and released at column 10, row 5, then an X10 click.
send_bytes 1b 5b 3c 30 3b 31 30 3b 35 4d 1b 5b 3c 30 3b 31 30 3b 35 6d
send_bytes 1b 5b 4d 20 21 21
e2e_type 'B'
e2e_wait_for_row 15 "${prompt}AB"
e2e_expect_cursor 15 56
e2e_keys Escape
e2e_wait_for_row 15 "$prompt"
e2e_pass "mouse reports leave nothing in the answer"

e2e_type 'A:'
e2e_keys Enter
e2e_expect_screen "$fixtures/screens/menu.txt"
e2e_type L
e2e_keys Enter
e2e_expect_exit 0
e2e_expect_restored
e2e_pass "left with status 0"
