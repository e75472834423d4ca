# The README's quick start as a newcomer follows it, in the built program in a real terminal:
# a fresh home with the folder ~/shares made, travo started in ~, and the answers of the
# README's table typed one by one, each only once the screen asks the table's question (the
# text of the cursor's row, up to the cursor). Then the year file holds the sale with the names
# given, its backup the year before the names, and the program has ended with status 0.
# Usage: bash quick_start_test.sh <travo> <fixtures>

travo=$(realpath "$1")
readme="$(dirname "$(dirname "$(realpath "$2")")")/README.md"
source "$(dirname "$0")/lib.sh"

# The table after the quick start's marker, one line per row: the question, a tab, the answer
# (empty for Enter alone).
steps=$(python3 - "$readme" <<'PYTHON'
import re, sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
marker = next(i for i, line in enumerate(lines) if line.startswith("<!-- quick start:"))
rows = []
for line in lines[marker + 3:]:
    if not line.startswith("|"):
        break
    asked, typed = [cell.strip() for cell in line.strip("|").split("|")][:2]
    question = re.match(r"`([^`]*)`", asked).group(1)
    answer = "" if typed.startswith("Enter") else re.match(r"`([^`]*)`", typed).group(1)
    rows.append(question + "\t" + answer)
print("\n".join(rows))
PYTHON
) || e2e_fail "the README's quick start has no table of answers"
[ "$(wc -l <<<"$steps")" -gt 20 ] || e2e_fail "the quick start's table is too short: $steps"

# The text of the cursor's row before the cursor, without the blanks around it.
asked_now() {
  local row column
  read -r row column <<<"$(e2e_cursor)"
  [ "$column" -gt 1 ] || return 0
  e2e_row "$row" | cut -c "1-$((column - 1))" | sed 's/^ *//; s/ *$//'
}
asks() { [ "$(asked_now)" = "$1" ]; }
screen_changed() { [ "$(e2e_capture)" != "$1" ]; }

mkdir "$E2E_WORK/shares"
e2e_start env -u TRAVO_DRIVE_C HOME="$E2E_WORK" TRAVO_PRINTER="$E2E_DIR/LPT1.PRN" "$travo"
number=0
while IFS=$'\t' read -r question answer; do
  number=$((number + 1))
  e2e_poll asks "$question" ||
    e2e_fail "step $number: the screen does not ask [$question] but [$(asked_now)]"
  before=$(e2e_capture)
  [ -n "$answer" ] && e2e_type "$answer"
  e2e_keys Enter
  # The next question is looked for only once this answer has been taken.
  e2e_poll screen_changed "$before" || e2e_fail "step $number: the answer [$answer] changed nothing"
done <<<"$steps"
e2e_expect_exit 0

year_file=$(printf '%s\r\n' \
  '"SMITH","JONES","SMITH & JONES",1,"5 APRIL 1990","1989"' \
  '" 1","1001","IMPERIAL CHEM","12 JUNE 1989","500","2500","1500","1 JAN 1985"," 671.51"' \
  '"S","R","94.6"," 1828.49","115.4"," 1.219"')
[ "$(cat "$E2E_WORK/shares/1989BS")" = "$year_file" ] ||
  e2e_fail "~/shares/1989BS holds: $(cat -A "$E2E_WORK/shares/1989BS")"
grep -q '^"R","P","RP",1,"5 APRIL 1990","1989"' "$E2E_WORK/shares/1989BS.BAK" ||
  e2e_fail "the backup is not the year before its names: $(cat -A "$E2E_WORK/shares/1989BS.BAK")"
[ "$(ls -A "$E2E_WORK/shares")" = "1989BS
1989BS.BAK" ] || e2e_fail "~/shares holds: $(ls -A "$E2E_WORK/shares")"
e2e_pass "the README's quick start, $number answers: the year saved in ~/shares with its names"
