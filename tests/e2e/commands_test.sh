# The sub-commands of the built program on year files by their host paths: check (sound files,
# each kind of damage with its line, a changed gain and --strict), export read back with
# Python's csv and json modules from a year the program's own dialogue made, report as text
# against the printer fixtures with the carriage applied, report as PDF and TRAVO_PRINTER=pdf:
# read back with pdftotext, and the command lines that are wrong.
# Usage: bash commands_test.sh <travo> <fixtures>

set -u

travo=$(realpath "$1")
fixtures=$(realpath "$2")
version=$("$travo" --version | sed "s/^travo //")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

pass() {
  echo "PASS: $*"
}

for tool in python3 pdftotext pdftoppm; do
  command -v "$tool" > /dev/null || fail "$tool is not installed; ./dev installs it (poppler-utils, python3)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/travo-commands.XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

# Runs travo with the arguments given; leaves status, out and err.
run() {
  "$travo" "$@" > "$work/out" 2> "$work/err" < /dev/null
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

expect() {
  local what=$1 want_status=$2 want_out=$3 want_err=$4
  [ "$status" = "$want_status" ] || fail "$what: status $status, not $want_status (err: $err)"
  [ "$out" = "$want_out" ] || fail "$what: standard output is [$out], not [$want_out]"
  [ "$err" = "$want_err" ] || fail "$what: standard error is [$err], not [$want_err]"
}

# --- check -----------------------------------------------------------------------------------

example="$fixtures/yearfiles/1989BS"
journey="$fixtures/journey/1989BS"
run check "$example" "$journey"
expect "check of the fixtures" 0 \
  "$example: year 1989, as at 31 MARCH 1990, 1 transaction
$journey: year 1989, as at 5 APRIL 1990, 4 transactions" ""
pass "check: the fixture year files are sound, one line each"

# Each kind of damage the load refuses, as a file of its own.
damage="$work/damage"
mkdir -p "$damage"
printf '%s\r\n' '"R","P","RP",4,"5 APRIL 1990","1989"' > "$damage/HEADER-ONLY"
head -c 300 "$journey" > "$damage/CUT"
sed '1s/,4,/,91,/' "$journey" > "$damage/OVER-90"
sed '1s/,4,/,2.5,/' "$journey" > "$damage/HALF"
sed '1s/,4,/,-3,/' "$journey" > "$damage/NEGATIVE"
sed '1s/,4,/,\&H10000,/' "$journey" > "$damage/OVERFLOW"
{ head -c 200 "$journey"; printf '\032'; tail -c +201 "$journey"; } > "$damage/END-MARK"
sed '3s/$/,"STRAY"/' "$journey" | sed '3s/\r,"STRAY"$/,"STRAY"\r/' > "$damage/STRAY-FIELD"
{ cat "$journey"; printf 'JUNK\r\n'; } > "$damage/JUNK-AFTER"
{ cat "$journey"; head -c 1100000 /dev/zero | tr '\0' ' '; } > "$damage/TOO-LARGE"
declare -A damaged_line=(
  [HEADER-ONLY]="damaged in line 2: Input past end of file"
  [CUT]="damaged in line 6: Input past end of file"
  [OVER-90]="damaged in line 1: YEAR FILE HOLDS MORE THAN 90 TRANSACTIONS"
  [HALF]="damaged in line 1: YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"
  [NEGATIVE]="damaged in line 1: YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"
  [OVERFLOW]="damaged in line 1: YEAR FILE HOLDS NO WHOLE NUMBER OF TRANSACTIONS"
  [END-MARK]="damaged in line 4: Input past end of file"
  [STRAY-FIELD]="damaged in line 3: YEAR FILE IS DAMAGED IN LINE 3"
  [JUNK-AFTER]="damaged in line 10: YEAR FILE IS DAMAGED IN LINE 10"
  [TOO-LARGE]="damaged: YEAR FILE IS TOO LARGE"
)
for name in "${!damaged_line[@]}"; do
  run check "$damage/$name"
  expect "check of $name" 1 "$damage/$name: ${damaged_line[$name]}" ""
  # The load's own rules: the same file is refused by export and report, which write nothing.
  for command in export report; do
    run "$command" "$damage/$name"
    expect "$command of $name" 1 "" "travo $command: $damage/$name: ${damaged_line[$name]}"
  done
done
run check "$damage/CUT" "$example" "$work/MISSING"
[ "$status" = 1 ] || fail "check of a damaged, a sound and a missing file: status $status"
[ "$out" = "$damage/CUT: ${damaged_line[CUT]}
$example: year 1989, as at 31 MARCH 1990, 1 transaction" ] || fail "check of three files printed [$out]"
[ "$err" = "$work/MISSING: cannot be read: No such file or directory" ] ||
  fail "check of a missing file told [$err]"
pass "check: each kind of damage is status 1 with its line, and export and report refuse it too"

sed 's/" 277"/" 300"/' "$journey" > "$work/CHANGED"
warning="$work/CHANGED: warning: transaction 2 (MARKS & SPENCER): gain stored \" 300\", worked out \" 277\""
run check "$work/CHANGED"
expect "check of a changed gain" 0 "$work/CHANGED: year 1989, as at 5 APRIL 1990, 4 transactions
$warning" ""
run check --strict "$work/CHANGED"
expect "check --strict of a changed gain" 1 "$work/CHANGED: year 1989, as at 5 APRIL 1990, 4 transactions
$warning" ""
run check --strict "$journey"
expect "check --strict of a sound file" 0 "$journey: year 1989, as at 5 APRIL 1990, 4 transactions" ""
pass "check: a changed gain is a warning with both texts; --strict makes it status 1"

# --- export ----------------------------------------------------------------------------------

# A year made by the program's own dialogue (input redirected): a reference left empty, a firm
# typed with a comma between quotes, one with a double quote and a pound sign, an empty date.
made="$work/made"
mkdir -p "$made/SHARES"
printf '%s\n' '' 'c:\shares' A 1989 2 '5 april 1990' \
  '' '"smith, jones"' 100 '12 may 1989' 115.4 2500 1500 '1 jan 1985' 94.6 s r '' \
  '1002' 'o"neil £' 50 '3 sep 1989' '' 999 999 '' '' b p '' \
  '' 1989 L |
  TRAVO_DRIVE_C="$made" TRAVO_PRINTER="$work/LPT1.PRN" "$travo" > "$work/dialogue.txt" 2>&1 ||
  fail "the dialogue that makes the year ended with status $?"
year_file="$made/SHARES/1989BS"
[ -f "$year_file" ] || fail "the dialogue saved no year file: $(tail -5 "$work/dialogue.txt")"
grep -q $'O\'NEIL \x9c' "$year_file" || fail "the year file holds no O'NEIL with the byte 0x9C: $(od -c "$year_file")"

run export "$year_file"
[ "$status" = 0 ] || fail "export: status $status ($err)"
run export --format json --output "$work/year.json" "$year_file"
expect "export to a JSON file" 0 "" ""
"$travo" export --format csv --output "$work/year.csv" "$year_file" || fail "export to a CSV file"

python3 - "$work/year.csv" "$work/year.json" <<'PYTHON' || fail "export: the CSV or JSON differs from the register"
import csv, json, sys

# The register as the dialogue left it: the save upper-cased the firm, the dates, bought or
# sold and the investor, turned the double quote into an apostrophe; the RPIs left empty
# took 1 and the transaction's.
texts = [
    dict(event=" 1", reference="", firm="SMITH, JONES", date="12 MAY 1989", shares="100",
         value="2500", original_cost="1500", original_date="1 JAN 1985", gain=" 671.51",
         bought_sold="S", investor="R", original_rpi="94.6", indexed_cost=" 1828.49",
         rpi="115.4", index_allowance=" 1.219"),
    dict(event=" 2", reference="1002", firm="O'NEIL £", date="3 SEP 1989", shares="50",
         value="999", original_cost="999", original_date="", gain=" 0", bought_sold="B",
         investor="P", original_rpi="1", indexed_cost=" 999", rpi="1", index_allowance=" 1"),
]
columns = ["event", "reference", "firm", "date", "shares", "value", "original_cost",
           "original_date", "gain", "bought_sold", "investor", "original_rpi", "indexed_cost",
           "rpi", "index_allowance"]
signed = {"event", "gain", "indexed_cost", "index_allowance"}

with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f, strict=True))
assert rows[0] == ["year", "as_at_date", "portfolio", "portfolio_name"] + columns, rows[0]
assert len(rows) == 3, rows
for row, t in zip(rows[1:], texts):
    want = ["1989", "5 APRIL 1990", t["investor"], t["investor"]]
    want += [t[c][1:] if c in signed and t[c].startswith(" ") else t[c] for c in columns]
    assert row == want, (row, want)
    # A spreadsheet takes the figures as numbers.
    for c in ("gain", "indexed_cost", "index_allowance", "value"):
        float(row[4 + columns.index(c)])
with open(sys.argv[1], "rb") as f:
    assert f.read().count(b"\r\n") == 3, "the rows do not end with CR LF"

with open(sys.argv[2], encoding="utf-8") as f:
    year = json.load(f)
assert year["year"] == "1989" and year["as_at_date"] == "5 APRIL 1990", year
assert year["portfolio_names"] == {"R": "R", "P": "P", "RP": "RP"}, year["portfolio_names"]
assert year["transaction_count"] == 2
assert year["transactions"] == texts, year["transactions"]
PYTHON
pass "export: CSV (csv module) and JSON (json module) hold the register's texts: comma, apostrophe, £, empty"

# --- report as text --------------------------------------------------------------------------

# The printer's bytes with the carriage applied: a CR returns it and what follows prints over
# the line; each LF ends a paper line.
carriage() {
  python3 - "$1" <<'PYTHON'
import sys
data = open(sys.argv[1], "rb").read()
pieces = data.split(b"\n")
if pieces[-1] == b"":
    pieces.pop()
out = []
for piece in pieces:
    cells = []
    for segment in piece.split(b"\r"):
        for i, byte in enumerate(segment):
            if i >= len(cells):
                cells.append(byte)
            elif byte != 0x20:
                cells[i] = byte
    out.append(bytes(cells).decode("cp437") + "\n")
sys.stdout.write("".join(out))
PYTHON
}

same_text() {
  local what=$1 got=$2 want=$3
  cmp -s "$got" "$want" || fail "$what differs: $(diff "$got" "$want" | head -20)"
}

# The journey's year, portfolio R still named R: the gate's one blank line.
"$travo" report "$journey" > "$work/gate.txt" 2> "$work/gate.err" || fail "report of the journey"
carriage "$fixtures/journey/printer-run1.prn" > "$work/run1.txt"
same_text "the report with R unnamed" "$work/gate.txt" "$work/run1.txt"
grep -q "portfolio R has no name" "$work/gate.err" || fail "the gate is not told: $(cat "$work/gate.err")"

# The journey's second run printed P and then R, with portfolio R named SMITH.
sed '1s/^"R"/"SMITH"/' "$journey" > "$work/SMITH"
"$travo" report --portfolio p "$work/SMITH" > "$work/p.txt" || fail "report --portfolio p"
"$travo" report --portfolio R "$work/SMITH" > "$work/r.txt" || fail "report --portfolio R"
carriage "$fixtures/journey/printer-run2.prn" > "$work/run2.txt"
cat "$work/run1.txt" "$work/p.txt" "$work/r.txt" > "$work/run2-again.txt"
same_text "the journey's reports P and R" "$work/run2-again.txt" "$work/run2.txt"

# The year whose report P is the report fixture.
cp "$fixtures/yearfiles/two_sold_of_p" "$work/TWO-SOLD"
"$travo" report --portfolio P --output "$work/two-sold.txt" "$work/TWO-SOLD" || fail "report --output"
carriage "$fixtures/reports/print_portfolio_p_two_sold.prn" > "$work/two-sold-printed.txt"
same_text "the report of two sold lines" "$work/two-sold.txt" "$work/two-sold-printed.txt"
# A value too large for the report's arithmetic ends the report, as it ends the run of P.
sed '2s/"2500"/"1E39"/' "$work/SMITH" > "$work/HUGE"
run report "$work/HUGE"
expect "report of a value too large" 1 "" "travo report: $work/HUGE: the report cannot be worked out: Overflow"
pass "report --format text: line for line the printer files of P with the carriage applied"

# --- report as PDF ---------------------------------------------------------------------------

# A PDF's text by pdftotext in its layout mode, told the pitch that its own word boxes show,
# against the text form: every line in its place, the blank lines between, each page apart.
# The margins are left out (the common indent, the blank lines above and below the text).
# Also: every character lies inside the sheet, so no line is cut.
pdf_matches_text() {
  python3 - "$1" "$2" <<'PYTHON'
import re, statistics, subprocess, sys
pdf, text_file = sys.argv[1], sys.argv[2]
boxes = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True,
                       check=True).stdout
page = re.search(r'<page width="([\d.]+)" height="([\d.]+)"', boxes)
width, height = float(page.group(1)), float(page.group(2))
words = [(float(a), float(b), float(c), float(d), w) for a, b, c, d, w in re.findall(
    r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
    boxes)]
for x0, y0, x1, y1, word in words:
    assert 0 < x0 and x1 < width and 0 < y0 and y1 < height, ("off the sheet", word, x0, x1)
pitch = statistics.median((x1 - x0) / len(w.replace("&apos;", "'").replace("&amp;", "&"))
                          for x0, _, x1, _, w in words) if words else 10.0
# Columns counted from the leftmost character, at a hair under the pitch, so that rounding
# never loses a blank between two words nor adds one far along a line.
left = int(min((x0 for x0, *_ in words), default=0))
laid_out = subprocess.run(["pdftotext", "-fixed", str(pitch * 0.9995), "-x", str(left), "-y", "0",
                           "-W", str(int(width) - left), "-H", str(int(height) + 1), pdf, "-"],
                          capture_output=True, text=True, check=True).stdout

def pages(text):
    result = []
    for page in text.split("\f"):
        lines = [line.rstrip() for line in page.split("\n")]
        while lines and not lines[0]:
            lines.pop(0)
        while lines and not lines[-1]:
            lines.pop()
        indent = min((len(l) - len(l.lstrip(" ")) for l in lines if l), default=0)
        result.append([l[indent:] for l in lines])
    return result

got = pages(laid_out)
if got and not got[-1]:
    got.pop()  # pdftotext ends the last page with a form feed of its own
want = pages(open(text_file, encoding="utf-8").read())
if got != want:
    for n, (g, w) in enumerate(zip(got, want)):
        for i, (a, b) in enumerate(zip(g, w)):
            if a != b:
                print(f"page {n + 1} line {i + 1}:\n  pdf  [{a}]\n  text [{b}]", file=sys.stderr)
                break
    print(f"pages {len(got)} against {len(want)}; lines {[len(p) for p in got]} against "
          f"{[len(p) for p in want]}", file=sys.stderr)
    sys.exit(1)
PYTHON
}

run report --portfolio P --format pdf --output "$work/two-sold.pdf" "$work/TWO-SOLD"
expect "report --format pdf" 0 "" ""
pdf_matches_text "$work/two-sold.pdf" "$work/two-sold.txt" || fail "the PDF of two sold lines"
"$travo" report --portfolio p --format pdf "$work/SMITH" > "$work/p.pdf" || fail "a PDF on standard output"
pdf_matches_text "$work/p.pdf" "$work/p.txt" || fail "the PDF of P on standard output"
pdfinfo "$work/p.pdf" | grep -q "595.276 x 841.89 pts (A4)" || fail "the PDF is not A4: $(pdfinfo "$work/p.pdf")"
# A viewer shows what the document is and what made it.
info=$(pdfinfo "$work/p.pdf")
grep -qx "Title: *P'S INVESTMENT CHANGES (PORTFOLIO P), FINANCIAL YEAR 1989" <<<"$info" ||
  fail "the PDF's title does not name the report, the portfolio and the year: $info"
grep -qx "Creator: *travo $version" <<<"$info" || fail "the PDF's creator is not travo $version: $info"
TRAVO_PAPER=letter "$travo" report --format pdf --output "$work/r-letter.pdf" "$work/SMITH" ||
  fail "a PDF on US Letter"
pdfinfo "$work/r-letter.pdf" | grep -q "612 x 792 pts (letter)" || fail "TRAVO_PAPER=letter is not US Letter"
pdf_matches_text "$work/r-letter.pdf" "$work/r.txt" || fail "the PDF of R on US Letter"
pdffonts "$work/p.pdf" | grep -q "DejaVuSansMono.*yes yes yes" || fail "the font is not embedded: $(pdffonts "$work/p.pdf")"

# A year of 90 transactions runs over two pages of 66 lines.
{
  printf '%s\r\n' '"SMITH","P","RP",90,"5 APRIL 1990","1989"'
  for i in $(seq 1 90); do
    printf '" %d","%d","FIRM %d","1 MAY 1989","10","200","100","1 JAN 1985"," 100"\r\n' "$i" "$i" "$i"
    printf '"S","R","100"," 100","100"," 1"\r\n'
  done
} > "$work/NINETY"
"$travo" report --output "$work/ninety.txt" "$work/NINETY" || fail "report of 90 transactions"
"$travo" report --format pdf --output "$work/ninety.pdf" "$work/NINETY" || fail "PDF of 90 transactions"
lines=$(wc -l < "$work/ninety.txt")
pdf_pages=$(pdfinfo "$work/ninety.pdf" | sed -n 's/^Pages: *//p')
[ "$pdf_pages" = $(((lines + 65) / 66)) ] || fail "$lines lines on $pdf_pages pages"
# The text form has no page marks; the PDF's pages are its lines 66 at a time.
python3 - "$work/ninety.txt" "$work/ninety-paged.txt" <<'PYTHON'
import sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")[:-1]
pages = ["".join(l + "\n" for l in lines[i:i + 66]) for i in range(0, len(lines), 66)]
open(sys.argv[2], "w", encoding="utf-8").write("\f".join(pages))
PYTHON
pdf_matches_text "$work/ninety.pdf" "$work/ninety-paged.txt" || fail "the PDF of 90 transactions"
# Every character of code page 437 above 127 in the firms, from the accents to the boxes.
python3 - "$work/CP437" <<'PYTHON'
import sys
rows = [b'"SMITH","P","RP",8,"5 APRIL 1990","1989"\r\n']
for n, start in enumerate(range(0x80, 0x100, 0x10), start=1):
    rows.append(b'" %d","%d","%s","1 MAY 1989","10","200","100","1 JAN 1985"," 100"\r\n'
                % (n, n, bytes(range(start, start + 16))))
    rows.append(b'"S","R","100"," 100","100"," 1"\r\n')
open(sys.argv[1], "wb").write(b"".join(rows))
PYTHON
"$travo" report --output "$work/cp437.txt" "$work/CP437" || fail "report of code page 437"
grep -q "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐" "$work/cp437.txt" || fail "the text form lacks the boxes: $(cat "$work/cp437.txt")"
"$travo" report --format pdf --output "$work/cp437.pdf" "$work/CP437" || fail "PDF of code page 437"
# pdftotext gives the PC's no-break blank (0xFF) as a plain blank.
sed 's/\xc2\xa0/ /g' "$work/cp437.txt" > "$work/cp437-blanks.txt"
pdf_matches_text "$work/cp437.pdf" "$work/cp437-blanks.txt" || fail "the PDF of code page 437"
pass "report --format pdf: pdftotext -layout gives the text form, page by page, A4 or Letter, all of code page 437"

# A file system that is full before the output is whole: a limit on the size of the files the
# program may write (ulimit -f, with SIGXFSZ ignored so that the write is refused instead), well
# below the output's size. The output that was there is left byte for byte, with nothing beside
# it, and the command says why and ends with status 1.
full_disk="$work/full-disk"
mkdir -p "$full_disk"
for made_by in "export --format json" "export --format csv" "report" "report --format pdf"; do
  old="$full_disk/old-output"
  head -c 37873 /dev/urandom > "$old"
  cp "$old" "$work/old-output-copy"
  # shellcheck disable=SC2086
  (trap '' XFSZ; ulimit -f 4; exec "$travo" $made_by --output "$old" "$work/NINETY") \
    > /dev/null 2> "$work/err" < /dev/null
  status=$?
  [ "$status" = 1 ] || fail "$made_by on a full disk: status $status ($(cat "$work/err"))"
  grep -q "cannot be written: File too large" "$work/err" ||
    fail "$made_by on a full disk told [$(cat "$work/err")]"
  cmp -s "$old" "$work/old-output-copy" || fail "$made_by on a full disk changed the old output"
  [ "$(ls -A "$full_disk")" = "old-output" ] || fail "$made_by left $(ls -A "$full_disk")"
  "$travo" $made_by --output "$old" "$work/NINETY" 2> /dev/null || fail "$made_by with room"
  ! cmp -s "$old" "$work/old-output-copy" || fail "$made_by with room did not write its output"
done
pass "export --output and report --output on a full disk leave the old file whole and nothing beside it"

pdftoppm -png -r 60 -f 1 -l 1 "$work/two-sold.pdf" "$work/page"
[ -s "$work/page-1.png" ] || fail "pdftoppm made no picture of the page"
pass "pdftoppm draws the PDF's page"

# --- TRAVO_PRINTER=pdf:FOLDER ----------------------------------------------------------------

# The menu's P twice (portfolios P and R) in one run, input redirected.
pdfs="$work/pdfs"
mkdir -p "$made/SMITH" "$pdfs"
cp "$work/SMITH" "$made/SMITH/1989BS"
printf '%s\n' '' 'c:\smith' N 1989 '' '' '' '' P P P R L |
  TRAVO_DRIVE_C="$made" TRAVO_PRINTER="pdf:$pdfs" "$travo" > "$work/printing.txt" 2>&1 ||
  fail "the run that prints to PDFs"
count=$(find "$pdfs" -name 'travo-*.pdf' | wc -l)
[ "$count" = 2 ] || fail "two reports made $count PDFs: $(ls -A "$pdfs")"
matched_p=0
matched_r=0
for pdf in "$pdfs"/travo-*.pdf; do
  case $(basename "$pdf") in
    travo-[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9]*.pdf) ;;
    *) fail "the PDF's name does not give the date and time: $pdf" ;;
  esac
  if pdf_matches_text "$pdf" "$work/p.txt" 2> /dev/null; then matched_p=$((matched_p + 1)); fi
  if pdf_matches_text "$pdf" "$work/r.txt" 2> /dev/null; then matched_r=$((matched_r + 1)); fi
done
[ "$matched_p" = 1 ] && [ "$matched_r" = 1 ] ||
  fail "the folder's PDFs are not the reports of P and R ($matched_p, $matched_r)"
titles=$(for pdf in "$pdfs"/travo-*.pdf; do pdfinfo "$pdf" | sed -n 's/^Title: *//p'; done | sort)
[ "$titles" = "P'S INVESTMENT CHANGES (PORTFOLIO P), FINANCIAL YEAR 1989
SMITH'S INVESTMENT CHANGES (PORTFOLIO R), FINANCIAL YEAR 1989" ] ||
  fail "the printed PDFs' titles are not their reports': $titles"

printf '%s\n' '' 'c:\smith' N 1989 '' '' '' '' P P L |
  TRAVO_DRIVE_C="$made" TRAVO_PRINTER="pdf:$work/made-for-pdfs/printed" "$travo" > "$work/missing.txt" 2>&1 ||
  fail "the run that prints to a missing folder"
! grep -q "^Device unavailable" "$work/missing.txt" || fail "a missing folder is Device unavailable: $(tail -20 "$work/missing.txt")"
[ "$(find "$work/made-for-pdfs/printed" -name 'travo-*.pdf' | wc -l)" = 1 ] ||
  fail "the missing folder was not made with the report in it"
[ "$(stat -c %a "$work/made-for-pdfs" "$work/made-for-pdfs/printed")" = "700
700" ] || fail "the folders made are not the user's alone"
touch "$work/a-file"
printf '%s\n' '' 'c:\smith' N 1989 '' '' '' '' P P L |
  TRAVO_DRIVE_C="$made" TRAVO_PRINTER="pdf:$work/a-file/printed" "$travo" > "$work/refused.txt" 2> "$work/refused.err" ||
  fail "the run that prints to a folder that cannot be made"
grep -q "^Device unavailable" "$work/refused.txt" || fail "a folder that cannot be made is not Device unavailable"
[ "$(cat "$work/refused.err")" = "travo: the report was not printed: the folder $work/a-file/printed for the PDFs cannot be made: Not a directory" ] ||
  fail "a folder that cannot be made is not named on standard error: $(cat "$work/refused.err")"
pass "TRAVO_PRINTER=pdf:FOLDER: a PDF per report, as the text form; a missing folder made (0700); one that cannot be made is Device unavailable and named on standard error"

# --- the command lines -----------------------------------------------------------------------

for command in check export report; do
  run "$command" --help
  [ "$status" = 0 ] || fail "$command --help: status $status"
  grep -q "^Usage: travo $command " <<<"$out" || fail "$command --help: [$out]"
  [ -z "$err" ] || fail "$command --help wrote to standard error: $err"
done
wrong_lines=(
  "check"
  "check --frobnicate $example"
  "export"
  "export --format xml $example"
  "export $example $journey"
  "report --portfolio X $example"
  "report --format html $example"
  "report --output"
)
for line in "${wrong_lines[@]}"; do
  # shellcheck disable=SC2086
  run $line
  [ "$status" = 2 ] || fail "[$line] ended with status $status, not 2"
  [ -z "$out" ] || fail "[$line] wrote to standard output: $out"
  [ "$(wc -l < "$work/err")" = 1 ] || fail "[$line] did not write one line: $err"
  grep -qF -- "--help" <<<"$err" || fail "[$line] does not name --help: $err"
done
cp "$example" "$work/1989BS"
run export --output "$work/1989BS" "$work/1989BS"
[ "$status" = 2 ] || fail "export over its own year file: status $status"
cmp -s "$work/1989BS" "$example" || fail "export wrote over the year file"
run export --output "$work/no-such-folder/x.csv" "$example"
[ "$status" = 1 ] && grep -q "cannot be written: No such file or directory" <<<"$err" ||
  fail "an output that cannot be written: status $status, [$err]"
run --help
for command in check export report; do
  grep -q "travo $command" <<<"$out" || fail "travo --help does not name $command"
done
pass "each sub-command has --help; a wrong command line is status 2 with one line naming --help"
