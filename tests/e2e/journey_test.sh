# A year's work in the built program, as a new user does it, in a real terminal of 80x25.
#
# First run: the banner, the title, the data directory c:\shares; A with a batch of four
# transactions for the portfolios R, P and RP (sold and bought, one with both RPIs left empty,
# one whose name is refused as too long first) and its save; R; V for each portfolio; P for
# portfolio P; C amending one cost; D deleting one (after a number that is not on the list);
# I inserting a new transaction 2 and filling it in through amend; S; L.
# Second run: N of the year, portfolio R renamed, V for each portfolio, P for portfolio P and
# then for portfolio R, L.
#
# While the names are at their defaults ("R" above all), V and P stop at their gate: no
# question, only the closing pauses on the screen and one blank line on the printer. After the
# rename the reports come out in full, on the screen and on the printer: the first printed
# report of the run starts while the printer's width is still 80, its sold heading and sold
# lines go through the printer file (each ended by CR, then CR LF), the second one is printed
# at the width of 255 throughout.
#
# Every answer waits for its prompt on its row, the whole row compared, and for the cursor
# after the prompt; at the last prompt of every screen (and before a screen scrolls) the whole
# pane is compared with a fixture. The dialogues and their screens are in fixtures/journey. At
# the end of each run: exit status 0, the terminal given back, the year file and the printer
# file (printed output is appended to it) byte for byte, and nothing else on disk.
# journey_model.py writes the fixtures.
# Usage: bash journey_test.sh <travo> <fixtures>

travo=$(realpath "$1")
fixtures=$(realpath "$2")/journey
source "$(dirname "$0")/lib.sh"

# The drive C folder holds the folder shares; a missing folder would be "Path not found".
drive_c="$E2E_WORK/C"
printer="$E2E_WORK/printer.prn"
mkdir -p "$drive_c/shares"

# Only the two settings of this journey reach the program, whatever the caller's environment.
settings=(env)
for name in $(compgen -e | grep '^TRAVO_'); do
  settings+=(-u "$name")
done
settings+=(TRAVO_DRIVE_C="$drive_c" TRAVO_PRINTER="$printer")

hex_of() { od -An -tx1 -v "$1"; }

screen_differences() {
  diff <(e2e_normalised < "$1") <(e2e_screen) >&2
}

# Plays one dialogue file: for each answer, waits for its prompt row and the cursor, checks the
# colours and the whole screen where the file asks for them, types the answer and Enter.
play_dialogue() {
  local file=$1 line number=0 row shown cursor answer screen where checks=()
  while IFS= read -r line <&3; do
    number=$((number + 1))
    case $line in
      '#'* | '') continue ;;
      @styles\ *) checks+=("${line#@styles }"); continue ;;
    esac
    IFS='|' read -r row shown cursor answer screen <<<"$line"
    where="$(basename "$file") line $number"
    e2e_poll e2e_row_is "$row" "$shown" || e2e_fail "$where: row $row never read [$shown]"
    e2e_poll e2e_cursor_is ${cursor} || e2e_fail "$where: the cursor is at $(e2e_cursor), not at $cursor"
    if [ -n "$screen" ] && ! e2e_poll e2e_screen_matches "$fixtures/screens/$screen"; then
      echo "--- expected (<) against the pane (>):" >&2
      screen_differences "$fixtures/screens/$screen"
      e2e_fail "$where: the pane is not the screen of $screen"
    fi
    local check
    for check in "${checks[@]}"; do
      # shellcheck disable=SC2086
      e2e_expect_row_styles $check
    done
    checks=()
    [ -n "$answer" ] && e2e_type "$answer"
    e2e_keys Enter
  done 3< "$file"
}

same_bytes() { cmp -s "$1" "$2"; }

expect_bytes() {
  local file=$1 fixture=$2
  [ -f "$file" ] || e2e_fail "no file $file"
  e2e_poll same_bytes "$file" "$fixture" ||
    e2e_fail "$file is not $fixture byte for byte:
$(diff <(hex_of "$fixture") <(hex_of "$file"))"
}

# Every save over the year keeps the year it replaced as 1989BS.BAK beside it.
expect_only_year_and_printer_files() {
  local listing
  listing=$(cd "$E2E_WORK" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
  [ "$listing" = "./C ./C/shares ./C/shares/1989BS ./C/shares/1989BS.BAK ./printer.prn " ] ||
    e2e_fail "the working folder holds: $listing"
}

echo "first run"
e2e_start "${settings[@]}" "$travo"
play_dialogue "$fixtures/session1.dialogue"
e2e_expect_exit 0
e2e_expect_restored
expect_bytes "$drive_c/shares/1989BS" "$fixtures/1989BS"
expect_bytes "$printer" "$fixtures/printer-run1.prn"
expect_only_year_and_printer_files
e2e_pass "a year entered, listed, reported, amended, cut, extended and saved; left with status 0"

echo "second run"
e2e_start "${settings[@]}" "$travo"
play_dialogue "$fixtures/session2.dialogue"
e2e_expect_exit 0
e2e_expect_restored
e2e_pass "the year loaded, portfolio R renamed, the three reports read, two printed; left with status 0"

# The second run saved nothing; its two printed reports follow the first run's blank line.
expect_bytes "$drive_c/shares/1989BS" "$fixtures/1989BS"
expect_bytes "$printer" "$fixtures/printer-run2.prn"
expect_only_year_and_printer_files
e2e_pass "the year file and the printer file byte for byte, and nothing else on disk"
