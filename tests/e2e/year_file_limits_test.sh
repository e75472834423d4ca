# Year files no year file can be, refused in bounded memory: the built program, reading its
# keys from a pipe with its address space held to 50 MB (ulimit -v 51200), loads the example
# year, then is given a 100 MB file, a year with a 10 MB field, one with a field of all but a
# mebibyte and one whose count reads 9O: each is refused with its message and the menu comes
# back, and the example year saved again is the same register, byte for byte.
# Usage: bash year_file_limits_test.sh <travo> <fixtures>

set -u
travo=$(realpath "$1")
fixtures=$(realpath "$2")

source "$(dirname "$0")/skip.sh"
if grep -qa __asan_init "$travo"; then
  e2e_skip "$travo is built with the address sanitizer, which needs more address space"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/travo-limits.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- the program wrote:" >&2
  tail -n 40 "$work/out" >&2
  exit 1
}
pass() { echo "PASS: $*"; }

mkdir -p "$work/C"
cp "$fixtures/yearfiles/1989BS" "$work/C/1989BS"
header='"R","P","RP",0,"31 MARCH 1990","'
printf '"R","P","RP",0,"","1990"\r\n' > "$work/C/1990BS"
truncate -s 100000000 "$work/C/1990BS"
{ printf '%s' "$header"; head -c 10000000 /dev/zero | tr '\0' X; printf '"\r\n'; } > "$work/C/1991BS"
{ printf '%s' "$header"; head -c $((1048576 - ${#header} - 3)) /dev/zero | tr '\0' X; printf '"\r\n'; } > "$work/C/1992BS"
{ printf '"R","P","RP",9O,"31 MARCH 1990","1993"\r\n'; for _ in $(seq 90); do sed -n '2,3p' "$fixtures/yearfiles/1989BS"; done; } > "$work/C/1993BS"
[ "$(stat -c %s "$work/C/1992BS")" = 1048576 ] || fail "the file of all but a mebibyte is not one"

keys=$'\rC:\rN\r1989\r\r\r\r\r'
for year in 1990 1991 1992 1993; do keys+="N"$'\r'"$year"$'\rk'; done
keys+=$'S\r1989\r\rL\r'
(
  ulimit -v 51200
  printf '%s' "$keys" | TRAVO_DRIVE_C="$work/C" TRAVO_PRINTER="$work/LPT1.PRN" "$travo" > "$work/out" 2>&1
)
status=$?
[ "$status" = 0 ] || fail "the program ended with status $status"
grep -aq "Out of memory" "$work/out" && fail "the program ran out of memory"
expect_told() {
  grep -aqF -- "$1" "$work/out" || fail "the program never said: $1"
}
expect_told '\1989BS LOADED'
for message in "YEAR FILE IS TOO LARGE" "YEAR FILE IS DAMAGED IN LINE 1" \
  "YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"; do
  expect_told "$message"
done
[ "$(grep -ac "YEAR FILE IS TOO LARGE" "$work/out")" = 2 ] || fail "the two large files were not both refused as too large"
[ "$(grep -ac "PRESS ANY KEY AND RE-SELECT 'N' FROM THE MENU" "$work/out")" = 4 ] ||
  fail "not every refusal went back to the menu"
pass "the 100 MB file, the 10 MB field, the field of all but a mebibyte and the count 9O refused within 50 MB"
cmp -s "$work/C/1989BS" "$fixtures/yearfiles/1989BS" || fail "the register saved again is not the example year"
cmp -s "$work/C/1989BS.BAK" "$fixtures/yearfiles/1989BS" || fail "the backup is not the example year"
pass "the register loaded before was saved again whole"
