# travo tax-return of the built program on year files the test writes: the command line's
# refusals (status 2, one line, nothing written), the JSON of R's and P's returns with and
# without --couple and with losses brought forward, the text within 80 columns, the CSV read
# back with Python, and a PDF with its chart.
# Usage: bash tax_return_test.sh <travo> <fixtures>

set -u

travo=$(realpath "$1")

source "$(dirname "$0")/year_files.sh"

command -v python3 > /dev/null || fail "python3 is not installed; ./dev installs it"

work=$(mktemp -d "${TMPDIR:-/tmp}/travo-tax-return.XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

# 1988-89: R, P and RP each buy and sell on one day, R gaining 4,000, P 3,000 and RP 2,000.
# 2011-12: RP buys for 10,000 and sells for 40,000.01.
years="$work/shares"
mkdir -p "$years"
year "$years/1988BS" 1988 \
  '" 1","1001","IMPERIAL CHEM","1 JUNE 1988","100","1000","1000","1 JUNE 1988"," 0"' \
  '"B","R","106.6"," 1000","106.6"," 1"' \
  '" 2","1001","IMPERIAL CHEM","1 JUNE 1988","100","5000","1000","1 JUNE 1988"," 4000"' \
  '"S","R","106.6"," 1000","106.6"," 1"' \
  '" 3","1002","BRITISH GAS","2 JUNE 1988","100","1000","1000","2 JUNE 1988"," 0"' \
  '"B","P","106.6"," 1000","106.6"," 1"' \
  '" 4","1002","BRITISH GAS","2 JUNE 1988","100","4000","1000","2 JUNE 1988"," 3000"' \
  '"S","P","106.6"," 1000","106.6"," 1"' \
  '" 5","1003","SHELL","3 JUNE 1988","100","1000","1000","3 JUNE 1988"," 0"' \
  '"B","RP","106.6"," 1000","106.6"," 1"' \
  '" 6","1003","SHELL","3 JUNE 1988","100","3000","1000","3 JUNE 1988"," 2000"' \
  '"S","RP","106.6"," 1000","106.6"," 1"'
year "$years/2011BS" 2011 \
  '" 1","1004","GLAXO","1 JUNE 2011","1000","10000","10000","1 JUNE 2011"," 0"' \
  '"B","RP","234.0"," 10000","234.0"," 1"' \
  '" 2","1004","GLAXO","1 JULY 2011","1000","40000.01","10000","1 JUNE 2011"," 30000.01"' \
  '"S","RP","234.0"," 10000","234.0"," 1"'

# --- the command line --------------------------------------------------------------------------

refused() {
  local why=$1
  shift
  "$travo" tax-return "$@" > "$work/out" 2> "$work/err"
  local status=$?
  [ "$status" = 2 ] || fail "tax-return $*: a wrong command line is status 2, not $status"
  [ ! -s "$work/out" ] || fail "tax-return $*: nothing is written: $(cat "$work/out")"
  [ "$(wc -l < "$work/err")" = 1 ] || fail "tax-return $*: one line says why: $(cat "$work/err")"
  grep -q -- "$why" "$work/err" || fail "tax-return $*: the line does not say $why: $(cat "$work/err")"
}
refused "--person is required" "$years"
refused "--person" --person X "$years"
refused "--person" --person RP "$years"
refused "--joint-share" --person R --joint-share 100.5 "$years"
refused "--joint-share" --person R --joint-share -1 "$years"
refused "--joint-share" --person R --joint-share half "$years"
refused "--losses-brought-forward" --person R --losses-brought-forward -5 "$years"
refused "--losses-brought-forward" --person R --losses-brought-forward 1.234 "$years"
refused "--losses-brought-forward" --person R --losses-brought-forward 1E3 "$years"
refused "--format" --person R --format xml "$years"
refused "PATH" --person R
pass "tax-return: a wrong person, share, amount or format is status 2 with one line"

# --- the figures -------------------------------------------------------------------------------

"$travo" tax-return --person R --format json "$years" > "$work/r.json" 2> "$work/err" ||
  fail "tax-return --person R: $(cat "$work/err")"
"$travo" tax-return --person r --couple --losses-brought-forward 500 --format json "$years" \
  > "$work/couple.json" 2> "$work/err" || fail "tax-return --couple: $(cat "$work/err")"
"$travo" tax-return --person P --joint-share 70 --format json "$years" > "$work/p.json" \
  2> "$work/err" || fail "tax-return --person P: $(cat "$work/err")"
python3 - "$work/r.json" "$work/couple.json" "$work/p.json" << 'PY' || fail "the JSON does not read back"
import json, sys
r, couple, p = (json.load(open(name)) for name in sys.argv[1:])
assert (r["person"], r["joint_share"]) == ("R", "50"), r
assert [y["tax_year"] for y in r["years"]] == ["1988-89", "2011-12"], r["years"]
y88, y11 = r["years"]
# R alone: 4,000 and half of RP's 2,000, all of it within the exempt amount of 5,000.
assert (y88["disposals"], y88["gains"], y88["exempt_amount"], y88["chargeable"]) == \
    (2, "5000.00", "5000.00", "0.00"), y88
assert any("cannot tell whether R and P were married" in n for n in y88["notes"]), y88["notes"]
assert (y11["proceeds"], y11["allowable_costs"], y11["gains"], y11["chargeable"]) == \
    ("20000.01", "5000.00", "15000.01", "4400.01"), y11
# Together before 1990-91: one exempt amount for 9,000, the 500 brought forward down to it.
c88, c11 = couple["years"]
assert (c88["couple"], c88["gains"], c88["losses_used"], c88["chargeable"]) == \
    (True, "9000.00", "500.00", "3500.00"), c88
assert (c11["couple"], c11["losses_brought_forward"], c11["chargeable"]) == \
    (False, "0.00", "4400.01"), c11
# P with 70% of the joint sale: 28,000.007 of the proceeds, to the penny.
p11 = p["years"][1]
assert (p["person"], p["joint_share"], p11["proceeds"], p11["chargeable"]) == \
    ("P", "70", "28000.01", "10400.01"), p11
for doc in (r, couple, p):
    for y in doc["years"]:
        assert set(y) >= {"tax_year", "disposals", "proceeds", "allowable_costs", "gains", "losses",
                          "losses_brought_forward", "losses_used", "losses_carried_forward",
                          "exempt_amount", "taper", "chargeable", "notes"}, y
PY
pass "tax-return --format json: R alone, the couple before 1990-91, P's share of a joint sale"

"$travo" tax-return --person R "$years" > "$work/r.txt" 2> "$work/err" ||
  fail "tax-return as text: $(cat "$work/err")"
awk 'length > 80 { exit 1 }' "$work/r.txt" || fail "a line of the text is wider than 80 columns"
grep -qx 'TAX RETURN FIGURES OF R, WITH 50% OF EACH JOINT (RP) DISPOSAL' "$work/r.txt" ||
  fail "the text does not name whose return it is: $(cat "$work/r.txt")"
grep -q '^  Chargeable gains  *4400.01$' "$work/r.txt" || fail "the text has no chargeable gains"
"$travo" tax-return --person R --format csv "$years" > "$work/r.csv" 2> "$work/err" ||
  fail "tax-return --format csv: $(cat "$work/err")"
python3 - "$work/r.csv" << 'PY' || fail "the CSV does not read back"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], newline="")))
assert [(r["tax_year"], r["chargeable"]) for r in rows] == [("1988-89", "0.00"), ("2011-12", "4400.01")], rows
PY
pass "tax-return as text within 80 columns and as CSV, a row a year"

if command -v pdftotext > /dev/null; then
  "$travo" tax-return --person R --format pdf --output "$work/r.pdf" "$years" 2> "$work/err" ||
    fail "tax-return --format pdf: $(cat "$work/err")"
  pdftotext -layout "$work/r.pdf" "$work/r.pdf.txt"
  grep -q 'Chargeable gains  *4400.01' "$work/r.pdf.txt" || fail "the PDF's text has no chargeable gains"
  grep -q 'R: CHARGEABLE GAINS PER TAX YEAR' "$work/r.pdf.txt" || fail "the PDF has no chart"
  pass "tax-return --format pdf: the tables and a chart of the chargeable gains"
else
  echo "SKIP: pdftotext missing: the PDF is not read back"
fi
