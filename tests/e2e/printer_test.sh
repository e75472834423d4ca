# Printers that cannot trap the user, in the built program: a printer that stays out of paper
# (/dev/full) left with Esc at its prompt, a FIFO with nobody reading it, a FIFO whose reader
# leaves, and a spooler that never finishes (|sleep 1000); each comes back to the menu within
# its limit, with the register as it was loaded and the terminal intact. Then, redirected: a
# standard output that nobody reads (travo | head -c 10) ends the run with status 0, and the base
# program is started with SIGPIPE as a fresh program has it.
# Usage: bash printer_test.sh <travo> <fixtures>

travo=$(realpath "$1")
fixtures=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

mkdir -p "$E2E_WORK/SHARES"
cp "$fixtures/yearfiles/two_sold_of_p" "$E2E_WORK/SHARES/1989BS"

answer() {
  e2e_type "$1"
  e2e_keys Enter
}

# Starts the program with the printer given and loads the year 1989; it stands at the menu.
start_with_printer() {
  e2e_start env -u TRAVO_DRIVE_C TRAVO_PRINTER="$1" "$travo"
  e2e_wait_for_row 24 "PRESS ENTER"
  e2e_keys Enter
  e2e_wait_for "WHICH DRIVE AND DIRECTORY ARE YOU USING ?"
  answer 'c:\shares'
  e2e_expect_screen "$fixtures/screens/menu.txt"
  answer N
  e2e_wait_for_row 3 "WHICH FINANCIAL YEAR ?"
  answer 1989
  for row in 8 10 12; do
    e2e_wait_for_row "$row" "AMEND TO ?"
    answer ""
  done
  e2e_wait_for_row 13 "PRESS ENTER"
  answer ""
  e2e_expect_screen "$fixtures/screens/menu.txt"
}

# Seconds since the time given (from $EPOCHREALTIME), to a hundredth.
seconds_since() {
  awk -v start="$1" -v now="$EPOCHREALTIME" 'BEGIN { printf "%.2f", now - start }'
}

# The time is under the limit (seconds).
within() {
  awk -v taken="$1" -v limit="$2" 'BEGIN { exit !(taken < limit) }'
}

# The menu is back; then the list shows all four transactions as loaded, and the run ends with
# L, the terminal as it was.
expect_menu_register_and_terminal() {
  e2e_expect_screen "$fixtures/screens/menu.txt"
  answer R
  e2e_wait_for "                       END"
  local firm
  for firm in "ACME MINING" "BRITISH GAS" "UNILEVER" "GLAXO"; do
    e2e_pane_contains "$firm" || e2e_fail "the register lost $firm"
  done
  e2e_wait_for "PRESS ENTER"
  answer ""
  e2e_expect_screen "$fixtures/screens/menu.txt"
  answer L
  e2e_expect_exit 0
  e2e_expect_restored
}

# The trap's screen for a printer failure: its message, a blank row, then the key it waits for.
trap_tells() {
  e2e_screen | awk -v message="$1" '
    { row[NR] = $0 }
    END {
      for (r = 1; r + 2 <= NR; r++)
        if (row[r] == message && row[r + 1] == "" && row[r + 2] == "PRESS ANY KEY TO CONTINUE") exit 0
      exit 1
    }'
}

expect_trap_tells() {
  e2e_poll trap_tells "$1" || e2e_fail "the trap never told: $1"
}

prompts_shown() {
  e2e_capture | grep -c "TURN PRINTER ON, THEN PRESS ANY KEY TO CONTINUE"
}

more_prompts_than() {
  [ "$(prompts_shown)" -gt "$1" ]
}

# 1. Out of paper for good: every key but Esc tries again; Esc gives up.
start_with_printer /dev/full
answer P
e2e_wait_for "TURN PRINTER ON, THEN PRESS ANY KEY TO CONTINUE"
e2e_pane_contains "Out of paper" || e2e_fail "no Out of paper before the prompt"
for key in Enter q C-c 'C-\'; do
  shown=$(prompts_shown)
  e2e_keys "$key"
  e2e_poll more_prompts_than "$shown" || e2e_fail "$key did not try the printer again"
done
started=$EPOCHREALTIME
e2e_keys Escape
expect_trap_tells "Out of paper"
e2e_keys x
e2e_expect_screen "$fixtures/screens/menu.txt"
e2e_pass "/dev/full: Enter, q, Ctrl+C and Ctrl+\\ retry; Esc, the trap's screen and a key: back at the menu in $(seconds_since "$started") s"
expect_menu_register_and_terminal
e2e_pass "/dev/full: the register intact, the terminal restored"

# 2. A FIFO with nobody reading it: "Device unavailable" at once, not a hang in open().
fifo="$E2E_DIR/PRINTER.FIFO"
mkfifo "$fifo"
start_with_printer "$fifo"
started=$EPOCHREALTIME
answer P
expect_trap_tells "Device unavailable"
taken=$(seconds_since "$started")
within "$taken" 2 || e2e_fail "Device unavailable took $taken s"
e2e_keys x
e2e_pass "FIFO without a reader: Device unavailable in $taken s"
expect_menu_register_and_terminal
e2e_pass "FIFO without a reader: the register intact, the terminal restored"

# 3. A FIFO whose reader leaves after 100 bytes: "Device I/O error", not the end by SIGPIPE.
# The reader may leave while the heading still fits in the pipe; then the question comes first.
head -c 100 "$fifo" > "$E2E_DIR/read.prn" &
reader=$!
start_with_printer "$fifo"
started=$EPOCHREALTIME
answer P
io_error_or_question() {
  e2e_pane_contains "Device I/O error" || e2e_pane_contains "WHICH PORTFOLIO R,P OR RP ?"
}
e2e_poll io_error_or_question || e2e_fail "neither the failure nor the question came"
e2e_pane_contains "Device I/O error" || answer P
expect_trap_tells "Device I/O error"
taken=$(seconds_since "$started")
within "$taken" 2 || e2e_fail "Device I/O error took $taken s"
wait "$reader"
[ "$(wc -c < "$E2E_DIR/read.prn")" -eq 100 ] || e2e_fail "the reader did not get 100 bytes"
e2e_keys x
e2e_pass "FIFO whose reader leaves: Device I/O error in $taken s"
expect_menu_register_and_terminal
e2e_pass "FIFO whose reader leaves: the register intact, the terminal restored"

# 4. A spooler that never finishes (sleep 1000, which says who it is first): the program waits
# for it 3 seconds, then goes on; the spooler is not its child, so it can leave no zombie.
spooler_pid="$E2E_DIR/spooler.pid"
start_with_printer "|echo \$\$ > '$spooler_pid'; exec sleep 1000"
answer P
e2e_wait_for "WHICH PORTFOLIO R,P OR RP ?"
started=$EPOCHREALTIME
answer P
e2e_expect_screen "$fixtures/screens/menu.txt"
taken=$(seconds_since "$started")
within "$taken" 6 || e2e_fail "the menu came back after $taken s"
within 2.5 "$taken" || e2e_fail "the spooler was not waited for ($taken s)"
spooler=$(cat "$spooler_pid")
program=$(e2e_program_pid)
kill -0 "$spooler" 2>/dev/null || e2e_fail "the spooler is not running"
[ "$(ps -o ppid= -p "$spooler" | tr -d ' ')" != "$program" ] || e2e_fail "the spooler is the program's child"
kill "$spooler"
sleep 0.2
children=$(ps -o pid=,stat= --ppid "$program")
[ -z "$children" ] || e2e_fail "the program has children: $children"
e2e_pass "|sleep 1000: back at the menu in $taken s, no child left behind"
expect_menu_register_and_terminal
e2e_pass "|sleep 1000: the register intact, the terminal restored"
e2e_stop

# 5. Redirected, with input that never ends: an output nobody reads ends the run with status 0.
cd "$E2E_WORK" || e2e_fail "no work folder"
yes '' | timeout 20 "$travo" 2> "$E2E_DIR/stderr" | head -c 10 > "$E2E_DIR/head"
statuses=("${PIPESTATUS[@]}")
[ "${statuses[1]}" = 0 ] || e2e_fail "travo | head -c 10 ended with status ${statuses[1]}"
[ "$(wc -c < "$E2E_DIR/head")" -eq 10 ] || e2e_fail "head did not get 10 bytes"
[ ! -s "$E2E_DIR/stderr" ] || e2e_fail "travo wrote on standard error: $(cat "$E2E_DIR/stderr")"
e2e_pass "travo | head -c 10: status 0"

# 6. The base program starts with SIGPIPE not ignored, though TRAVO ignores it.
printf '#!/bin/sh\ngrep SigIgn /proc/$$/status > "%s"\n' "$E2E_DIR/base.sigign" > "$E2E_WORK/SHARES/QVBASE"
chmod +x "$E2E_WORK/SHARES/QVBASE"
printf '\nc:\\shares\nB\n' | env -u TRAVO_DRIVE_C timeout 10 "$travo" > /dev/null
[ -s "$E2E_DIR/base.sigign" ] || e2e_fail "the base program did not start"
mask=$(awk '{ print $2 }' "$E2E_DIR/base.sigign")
# SIGPIPE is signal 13: bit 12 of the mask.
(( (16#$mask & 16#1000) == 0 )) || e2e_fail "the base program has SIGPIPE ignored (SigIgn $mask)"
e2e_pass "the base program starts with SIGPIPE as a fresh program has it"
