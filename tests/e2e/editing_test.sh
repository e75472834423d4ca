#!/usr/bin/env bash
# Adds one transaction to an empty register in the built program, in a real terminal: the
# index allowance, indexed cost and capital gain appear as they are worked out, and the save
# that ends the addition leaves the year file on drive C.
#
# Usage: editing_test.sh <travo binary> [fixtures dir]
set -euo pipefail

binary=$(realpath "$1")
work=$(mktemp -d)
socket="$work/tmux.sock"
session=travo-editing

finish() {
  tmux -S "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  screen >&2 || true
  exit 1
}

screen() { tmux -S "$socket" capture-pane -p -N -t "$session"; }

# Waits until the screen shows a text, for at most ten seconds.
wait_for() {
  local text=$1
  for _ in $(seq 1 100); do
    if screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "the screen never showed '$text'"
}

# Types a line and presses Enter.
answer() {
  tmux -S "$socket" send-keys -t "$session" -l -- "$1"
  tmux -S "$socket" send-keys -t "$session" Enter
}

mkdir -p "$work/C"
tmux -S "$socket" new-session -d -s "$session" -x 80 -y 25 -c "$work" \
  env TERM=xterm-256color TRAVO_DRIVE_C="$work/C" TRAVO_PRINTER="$work/LPT1.PRN" "$binary"

wait_for "PRESS ENTER"
answer ""
wait_for "WHICH DRIVE AND DIRECTORY ARE YOU USING ?"
answer "C:"
wait_for "TO ADD B & S DATA............A"
answer "A"

wait_for "WHICH FINANCIAL YEAR ?"
answer "1989"
wait_for "HOW MANY TRANSACTIONS ?"
answer "1"
wait_for "AT WHAT DATE ?"
answer "31 march 1990"
wait_for "THIS IS TRANSACTION   1 "
wait_for "COMPANY REFERENCE NUMBER ?"
answer "1234"
wait_for "NAME OF FIRM ?"
answer "acme"
wait_for "QTY SHARES BOUGHT/SOLD ?"
answer "100"
wait_for "DATE OF TRANSACTION ?"
answer "12 may 1989"
wait_for "TRANSACTION RPI?"
answer "130"
wait_for "VALUE OF TRANSACTION?"
answer "200"
wait_for "ORIGINAL COST?"
answer "100"
wait_for "DATE OF ORIGINAL COST?"
answer "1 jan 1985"
wait_for "ORIGINAL RPI ?"
answer "100"
wait_for "INDEX ALLOWANCE =  1.299"
wait_for "SHARES BOUGHT(B) OR SOLD(S) ?"
answer "s"
wait_for "INDEXED COST  129.9"
wait_for "INVESTOR R,P OR RP ?"
answer "r"
wait_for "CAPITAL GAIN =  70.1"

# The three figures stand on their own rows; the number's trailing blank is a blank cell, so
# nothing but blanks may follow the digits.
rows=$(screen)
for row in "INDEX ALLOWANCE =  1.299" "INDEXED COST  129.9" "CAPITAL GAIN =  70.1"; do
  grep -qxE -- "$(printf '%s' "$row" | sed 's/[.]/[.]/g') *" <<<"$rows" || fail "no row '$row'"
done

answer ""
wait_for "THAT WAS THE LAST ONE."
answer ""
wait_for "WHICH FINANCIAL YEAR?"
answer "1989"
wait_for "DATA SAVED AS \\1989BS"
answer ""
wait_for "TO LEAVE PROGRAM"
answer "L"

for _ in $(seq 1 100); do
  tmux -S "$socket" has-session -t "$session" 2>/dev/null || break
  sleep 0.1
done
tmux -S "$socket" has-session -t "$session" 2>/dev/null && fail "the program did not end at L"

expected=$(printf '%s\r\n' \
  '"R","P","RP",1,"31 MARCH 1990","1989"' \
  '" 1","1234","ACME","12 MAY 1989","100","200","100","1 JAN 1985"," 70.1"' \
  '"S","R","100"," 129.9","130"," 1.299"')
[[ -f "$work/C/1989BS" ]] || fail "no year file 1989BS on drive C"
actual=$(cat "$work/C/1989BS")
[[ "$actual" == "$expected" ]] || fail "year file differs: $(od -c "$work/C/1989BS" | head -20)"
# Every line, the last included, ends in CR LF.
[[ "$(tail -c 2 "$work/C/1989BS" | od -An -tx1 | tr -d ' \n')" == "0d0a" ]] ||
  fail "the year file does not end in CR LF"

echo "PASS: editing"
