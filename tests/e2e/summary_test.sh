# travo summary and the RPI series of the built program: three years from a folder in their
# order with a damaged fourth refused, the CSV and the JSON read back with Python's csv and json
# modules, the text within 80 columns, --rpi for summary and check against a small series of
# the test's own and against series doubted and refused, and a PDF to the terminal refused.
# Usage: bash summary_test.sh <travo> <fixtures>

set -u

travo=$(realpath "$1")

source "$(dirname "$0")/year_files.sh"

command -v python3 > /dev/null || fail "python3 is not installed; ./dev installs it"

work=$(mktemp -d "${TMPDIR:-/tmp}/travo-summary.XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

years="$work/shares"
mkdir -p "$years"
year "$years/1989BS" 1989 \
  '" 1","1001","IMPERIAL CHEM","12 JUNE 1989","500","2500","1500","1 JAN 1985"," 671.51"' \
  '"S","R","94.6"," 1828.49","115.4"," 1.219"' \
  '" 2","1002","BRITISH GAS","3 SEP 1989","1000","1350.75","1400","1 DEC 1986","-49.25"' \
  '"S","P","1"," 1400","1"," 1"'
year "$years/1993bs" 1993 \
  '" 1","1003","SHELL","30 NOV 1993","100","1100","1000","1 JUN 1988","-316"' \
  '"S","R","100"," 1416","141.6"," 1.416"'
year "$years/1990B.S" 1990 \
  '" 1","1004","GLAXO","1 FEB 1991","300","999","999","1 FEB 1990"," 0"' \
  '"B","RP","119.5"," 999","119.5"," 1"'
printf '%s\r\n' '"R","P","RP",4,"5 APRIL 1992","1991"' > "$years/1991BS"
cp "$years/1989BS" "$years/1989BS.BAK"

"$travo" summary --format csv "$years" > "$work/out.csv" 2> "$work/err"
status=$?
[ "$status" = 1 ] || fail "a damaged year makes the status 1, not $status"
[ "$(cat "$work/err")" = "travo summary: $years/1991BS: damaged in line 2: Input past end of file" ] ||
  fail "the damaged year is told once: $(cat "$work/err")"
python3 - "$work/out.csv" << 'PY' || fail "the CSV does not read back"
import csv, sys
raw = open(sys.argv[1], newline="").read()
assert raw.endswith("\r\n") and "\n" not in raw.replace("\r\n", ""), "rows end in CR LF"
rows = list(csv.DictReader(raw.splitlines()))
assert [r["financial_year"] for r in rows] == ["1989"] * 3 + ["1990"] * 3 + ["1993"] * 3 + ["ALL"] * 3, rows
r89 = rows[0]
assert (r89["portfolio"], r89["name"], r89["net"], r89["hmrc_net"], r89["hmrc_indexation"]) == \
    ("R", "SMITH", "671.51", "670.00", "330.00"), r89
r93 = rows[6]
assert (r93["net"], r93["hmrc_net"], r93["hmrc_indexation"]) == ("-316.00", "0.00", "100.00"), r93
total = rows[9]
assert (total["portfolio"], total["disposals"], total["proceeds"], total["net"], total["hmrc_net"]) == \
    ("R", "2", "3600.00", "355.51", "670.00"), total
assert rows[10]["losses"] == "49.25" and rows[11]["disposals"] == "0", rows[10:]
PY
pass "summary --format csv: three years in their order, the damaged fourth refused, read back"

"$travo" summary --format json --details "$years/1993bs" "$years/1989BS" > "$work/out.json" 2> "$work/err"
[ $? = 0 ] || fail "summary --format json: $(cat "$work/err")"
python3 - "$work/out.json" << 'PY' || fail "the JSON does not read back"
import json, sys
summary = json.load(open(sys.argv[1]))
assert [y["financial_year"] for y in summary["years"]] == ["1989", "1993"]
r = summary["years"][0]["portfolios"][0]
assert r["letter"] == "R" and r["name"] == "SMITH"
assert r["program"] == {"disposals": 1, "proceeds": "2500.00", "cost": "1500.00",
                        "indexation": "328.49", "gains": "671.51", "losses": "0.00",
                        "net": "671.51", "unknown": 0}, r["program"]
assert r["hmrc"]["indexation"] == "330.00" and r["hmrc"]["net"] == "670.00" and r["hmrc"]["unknown"] == 0
shell = summary["years"][1]["disposals"][0]
assert (shell["firm"], shell["hmrc_indexed_rise"], shell["hmrc_indexation"]) == \
    ("SHELL", "0.416", "100.00"), shell
assert "loss restricted" in shell["causes"], shell
assert shell["rpi"] == {"typed": "141.6", "used": "141.6"} and shell["original_date"] == "1 JUN 1988", shell
assert summary["years"][0]["disposals"][0]["causes"] == ["single precision", "rounding"]
assert summary["not_summed"] == [] and summary["missing_years"] == [{"first": 1990, "last": 1992}]
assert [p["letter"] for p in summary["totals"]["portfolios"]] == ["R", "P", "RP"]
assert summary["totals"]["portfolios"][0]["hmrc"]["net"] == "670.00"
assert summary["warnings"] == []
PY
pass "summary --format json --details: the shape, the rules and the totals read back"

"$travo" summary "$years/1989BS" "$years/1993bs" > "$work/out.txt" 2> "$work/err" ||
  fail "summary as text: $(cat "$work/err")"
awk 'length > 80 { exit 1 }' "$work/out.txt" || fail "a line of the text is wider than 80 columns"
grep -q '^ HMRC       1    2500.00    1500.00     330.00     670.00       0.00     670.00$' \
  "$work/out.txt" || fail "the text has no HMRC row of R's year: $(cat "$work/out.txt")"
pass "summary as text: within 80 columns"

# A small series of the test's own, in the form of the official download.
printf '%s\n' '"Title","RPI All Items Index: Jan 1987=100"' '"CDID","CHAW"' '"1985","94.6"' \
  '"1985 JAN","91.2"' '"1989 JUN","115.4"' '"1993 NOV","141.6"' > "$work/series.csv"
"$travo" check --rpi "$work/series.csv" "$years/1989BS" > "$work/out" 2> "$work/err"
[ $? = 0 ] || fail "check --rpi: status $?: $(cat "$work/err")"
[ "$(cat "$work/out")" = "$years/1989BS: year 1989, as at 5 APRIL 1990, 2 transactions
$years/1989BS: warning: transaction 1 (IMPERIAL CHEM): original RPI \"94.6\" of 1 JAN 1985, the series gives 91.2
$years/1989BS: warning: the series lacks 1986-12, 1989-09" ] ||
  fail "check --rpi: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "check --rpi: a sound series is told of: $(cat "$work/err")"
"$travo" check --strict --rpi "$work/series.csv" "$years/1989BS" > /dev/null 2>&1
[ $? = 1 ] || fail "check --strict --rpi: an RPI warning makes the status 1"
pass "check --rpi: the typed RPI more than 0.05 from the series' month is named, and the months it lacks"

# A spreadsheet's CSV UTF-8 with a byte-order mark, one month far from the one before: the series
# is used, with a warning on standard error; --strict counts it.
{
  printf '\xef\xbb\xbf'
  printf '%s\r\n' '1985-01,94.6' '1989-06,115.4' '1989-07,130.2' '1989-09,116.6' '1986-12,99.6'
} > "$work/doubtful.csv"
"$travo" check --rpi "$work/doubtful.csv" "$years/1989BS" > "$work/out" 2> "$work/err"
[ $? = 0 ] || fail "check --rpi: a doubtful series: status $?: $(cat "$work/err")"
[ "$(cat "$work/err")" = "travo check: $work/doubtful.csv: warning: line 3 gives 1989-07 a figure of 130.2, more than 10% from 115.4 of 1989-06 before it" ] ||
  fail "check --rpi: the doubtful month: $(cat "$work/err")"
[ "$(cat "$work/out")" = "$years/1989BS: year 1989, as at 5 APRIL 1990, 2 transactions
$years/1989BS: warning: transaction 2 (BRITISH GAS): RPI \"1\" of 3 SEP 1989, the series gives 116.6
$years/1989BS: warning: transaction 2 (BRITISH GAS): original RPI \"1\" of 1 DEC 1986, the series gives 99.6" ] ||
  fail "check --rpi: the first month after the byte-order mark: $(cat "$work/out")"
"$travo" check --strict --rpi "$work/doubtful.csv" "$years/1989BS" > /dev/null 2>&1
[ $? = 1 ] || fail "check --strict --rpi: a doubtful series makes the status 1"
"$travo" summary --format csv --rpi "$work/doubtful.csv" "$years/1989BS" > /dev/null 2> "$work/err"
[ $? = 0 ] || fail "summary --rpi: a doubtful series: status $?: $(cat "$work/err")"
[ "$(cat "$work/err")" = "travo summary: $work/doubtful.csv: warning: line 3 gives 1989-07 a figure of 130.2, more than 10% from 115.4 of 1989-06 before it" ] ||
  fail "summary --rpi: the doubtful month: $(cat "$work/err")"
pass "--rpi: a byte-order mark passed over; a month far from the month before a warning"

# A month given two figures, and a figure no index has: the series is refused, naming the lines.
printf '%s\n' 'month,rpi' '1989-06,115.4' '1985-01,94.6' '1989-06,116.0' > "$work/twice.csv"
printf '%s\n' '"1985 JAN","94.6"' '"1989 JUN","1E9"' > "$work/absurd.csv"
for command in check summary; do
  for series in twice absurd; do
    "$travo" "$command" --rpi "$work/$series.csv" "$years/1989BS" > "$work/out" 2> "$work/err"
    [ $? = 1 ] || fail "$command --rpi: the $series series is refused with status 1"
    [ ! -s "$work/out" ] || fail "$command --rpi: a refused series checks nothing: $(cat "$work/out")"
    case $series in
      twice) why="lines 2 and 4 both give 1989-06: 115.4 and 116.0" ;;
      absurd) why="line 2 gives 1989-06 a figure of 1E9, outside 1 to 10000" ;;
    esac
    [ "$(cat "$work/err")" = "travo $command: $work/$series.csv: $why" ] ||
      fail "$command --rpi: the $series series: $(cat "$work/err")"
  done
done
pass "--rpi: a month of two figures or a figure outside 1 to 10000 refuses the series"

"$travo" summary --format csv --rpi "$work/series.csv" "$years/1989BS" > "$work/out.csv" 2> "$work/err"
python3 - "$work/out.csv" << 'PY' || fail "summary --rpi does not use the series"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], newline="")))
# 115.4 over the series' 91.2: a rise of 0.265, 1500 of it 397.50.
assert rows[0]["hmrc_indexation"] == "397.50" and rows[0]["indexation"] == "328.49", rows[0]
PY
echo 'nothing,here' > "$work/empty.csv"
"$travo" summary --rpi "$work/empty.csv" "$years/1989BS" > /dev/null 2> "$work/err"
[ $? = 1 ] || fail "a series without a monthly figure is refused"
grep -q 'holds no monthly RPI figure' "$work/err" || fail "the refused series says why: $(cat "$work/err")"
pass "summary --rpi: HMRC's figures from the series; a series of no months refused"

"$travo" summary --format csv --output "$years/1989BS" "$years/1989BS" > /dev/null 2> "$work/err"
[ $? = 2 ] || fail "an output that names a year file is refused"
cmp -s "$years/1989BS" "$years/1989BS.BAK" || fail "the year file was written"
pass "summary --output never writes a year file"

# --- pdf ---------------------------------------------------------------------------------------

if command -v pdftotext > /dev/null && command -v pdftoppm > /dev/null && command -v pdffonts > /dev/null; then
  "$travo" summary --format pdf --output "$work/summary.pdf" "$years/1989BS" "$years/1993bs" 2> "$work/err" ||
    fail "summary --format pdf: $(cat "$work/err")"
  pdftotext -layout "$work/summary.pdf" "$work/summary.txt"
  grep -q 'HMRC  *1  *2500.00  *1500.00  *330.00  *670.00  *0.00  *670.00' "$work/summary.txt" ||
    fail "the PDF's text has no HMRC row of R's year: $(cat "$work/summary.txt")"
  grep -q '^.\?R  *SMITH: NET GAIN OR LOSS PER YEAR' "$work/summary.txt" || fail "the PDF has no chart of R"
  grep -q '^.\?RP  *SMITH & JONES: NET GAIN OR LOSS PER YEAR' "$work/summary.txt" || fail "the PDF has no chart of RP"
  pdffonts "$work/summary.pdf" | awk 'NR > 2 && $(NF-4) != "yes" { exit 1 }' || fail "a font of the PDF is not embedded"
  pages=$(pdfinfo "$work/summary.pdf" | awk '/^Pages:/ { print $2 }')
  pdfinfo "$work/summary.pdf" | grep -qx "Title: *TAX YEARS [0-9]* TO [0-9]* AT A GLANCE" ||
    fail "the summary's PDF has no title of its years: $(pdfinfo "$work/summary.pdf")"
  pdftoppm -r 40 -f "$pages" -l "$pages" "$work/summary.pdf" "$work/chart"
  python3 - "$work"/chart*.ppm << 'PY' || fail "the chart page does not show both bars"
import sys
data = open(sys.argv[1], "rb").read()
fields = data.split(maxsplit=4)
width, height, pixels = int(fields[1]), int(fields[2]), fields[4]
colours = {}
for i in range(0, width * height * 3, 3):
    colours[pixels[i:i + 3]] = colours.get(pixels[i:i + 3], 0) + 1
near = lambda want: sum(n for c, n in colours.items() if all(abs(c[k] - want[k]) < 12 for k in range(3)))
# The program's bars dark grey, HMRC's light blue: each a fair share of the page.
assert near((64, 64, 64)) > 500, near((64, 64, 64))
assert near((140, 179, 230)) > 500, near((140, 179, 230))
PY
  pass "summary --format pdf: the tables read back, the charts drawn with both bars, fonts embedded"
else
  echo "SKIP: pdftotext, pdftoppm or pdffonts missing: the PDF is not read back"
fi

"$travo" summary --format pdf "$years/1989BS" > /dev/null 2>&1 < /dev/null
[ $? = 0 ] || fail "a PDF to a pipe is made"
if command -v script > /dev/null; then
  script -qec "$travo summary --format pdf $years/1989BS" /dev/null > "$work/tty" 2>&1
  grep -q 'a PDF is not for the terminal' "$work/tty" || fail "a PDF to the terminal is not refused: $(cat "$work/tty")"
  pass "summary --format pdf to a terminal is refused as report refuses it"
fi
