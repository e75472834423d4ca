# travo holdings of the built program on year files the test writes: the text within 80
# columns, the JSON and the CSV read back with Python, the command line's errors, an opening
# file refused naming its line with nothing written, --output written whole and never onto a
# year file, a year held by two files left out, and a PDF made and refused to a terminal.
# Usage: bash holdings_test.sh <travo> <fixtures>

set -u

travo=$(realpath "$1")

source "$(dirname "$0")/year_files.sh"

command -v python3 > /dev/null || fail "python3 is not installed; ./dev installs it"

work=$(mktemp -d "${TMPDIR:-/tmp}/travo-holdings.XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

# R buys IMPERIAL CHEM in 1985 and again two days before a sale of 1989, which the 10-day rule
# matches first and the pool after; P buys BRITISH GAS.
years="$work/shares"
mkdir -p "$years"
year "$years/1985BS" 1985 \
  '" 1","1001","IMPERIAL CHEM","15 MAY 1985","1000","2500","2500","15 MAY 1985"," 0"' \
  '"B","R","95.2"," 2500","95.2"," 1"' \
  '" 2","1002","BRITISH GAS","3 SEP 1985","200","400","400","3 SEP 1985"," 0"' \
  '"B","P","95.4"," 400","95.4"," 1"'
year "$years/1989BS" 1989 \
  '" 1","1001","IMPERIAL CHEM","10 JUNE 1989","500","1300","1300","10 JUNE 1989"," 0"' \
  '"B","R","115.4"," 1300","115.4"," 1"' \
  '" 2","1001","IMPERIAL CHEM","12 JUNE 1989","600","1700","1500","15 MAY 1985"," -9"' \
  '"S","R","95.2"," 1809","115.4"," 1.206"'
cp "$years/1989BS" "$work/1989BS.copy"

# --- the formats -------------------------------------------------------------------------------

"$travo" holdings "$years" > "$work/out.txt" 2> "$work/err"
[ $? = 0 ] || fail "holdings as text: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "holdings as text: sound years are told of: $(cat "$work/err")"
awk 'length > 80 { exit 1 }' "$work/out.txt" || fail "a line of the text is wider than 80 columns"
grep -qx 'R  SMITH: IMPERIAL CHEM (REFERENCE 1001)' "$work/out.txt" ||
  fail "the text has no heading of R's holding: $(cat "$work/out.txt")"
grep -q '^  10 days  *500  *1300.00 ' "$work/out.txt" ||
  fail "the text has no match of the 10 days: $(cat "$work/out.txt")"
pass "holdings as text: each holding's statement, within 80 columns"

"$travo" holdings --format json "$years" > "$work/out.json" 2> "$work/err"
[ $? = 0 ] || fail "holdings --format json: $(cat "$work/err")"
python3 -m json.tool "$work/out.json" > /dev/null || fail "the JSON does not parse"
python3 - "$work/out.json" << 'PY' || fail "the JSON does not read back"
import json, re, sys
out = json.load(open(sys.argv[1]))
amount = re.compile(r"-?\d+\.\d\d$")
date = re.compile(r"\d{4}-\d\d-\d\d$")
assert [(h["portfolio"], h["company"], h["firm"]) for h in out["holdings"]] == \
    [("R", "1001", "IMPERIAL CHEM"), ("P", "1002", "BRITISH GAS")], out["holdings"]
events = out["holdings"][0]["events"]
assert [e["kind"] for e in events] == ["buy", "buy", "sale"], events
sale_only = {"matches", "cost", "indexation", "gain", "provisional", "program", "hmrc"}
for e in events[:2]:
    assert not sale_only & set(e), e
sale = events[2]
assert (sale["date"], sale["shares"], sale["amount"], sale["file"].endswith("1989BS"),
        sale["event_no"]) == ("1989-06-12", "600", "1700.00", True, 2), sale
assert [(m["rule"], m["shares"]) for m in sale["matches"]] == [("10 days", "500"), ("pool", "100")]
assert sale["matches"][0]["acquired"] == "1989-06-10", sale["matches"]
assert "taper_percent" not in sale, "a sale of 1989 has no taper"
assert sale["program"]["cost"] == "1500.00" and sale["hmrc"]["cost"] == "1500.00", sale
for e in events:
    assert date.match(e["date"]) and re.match(r"\d+$", e["shares"]) and amount.match(e["amount"]), e
    for key in ("cost", "indexed_cost"):
        assert amount.match(e["pool_after"][key]), e["pool_after"]
for m in sale["matches"]:
    assert all(amount.match(m[key]) for key in ("cost", "indexation", "gain")), m
held = out["holdings"][0]["at"]
assert held["date"] == out["at"] == "1989-06-13" and held["shares"] == "900", held
assert all("april_2008" not in h for h in out["holdings"])
assert out["warnings"] == [], out["warnings"]
PY
pass "holdings --format json: parses, each sale's matches and figures, the keys of sales only"

"$travo" holdings --format csv "$years" > "$work/out.csv" 2> "$work/err"
[ $? = 0 ] || fail "holdings --format csv: $(cat "$work/err")"
python3 - "$work/out.csv" << 'PY' || fail "the CSV does not read back"
import csv, sys
raw = open(sys.argv[1], newline="").read()
assert raw.endswith("\r\n") and "\n" not in raw.replace("\r\n", ""), "rows end in CR LF"
rows = list(csv.reader(raw.splitlines()))
assert rows[0] == ("portfolio,reference,firm,date,kind,shares,amount,file,event_no,rule,acquired,"
                   "cost,indexation,indexation_lost,gain,taper_years,taper_percent,provisional,program_cost,"
                   "program_indexation,program_gain,hmrc_cost,hmrc_indexation,hmrc_gain,"
                   "hmrc_causes,pool_shares,pool_cost,pool_indexed_cost").split(","), rows[0]
assert all(len(r) == len(rows[0]) for r in rows), [len(r) for r in rows]
named = [dict(zip(rows[0], r)) for r in rows[1:]]
assert [r["kind"] for r in named] == ["buy", "buy", "sale", "match", "match", "held", "buy", "held"]
assert [r["rule"] for r in named[3:5]] == ["10 days", "pool"], named[3:5]
assert named[2]["program_cost"] == "1500.00" and named[5]["pool_shares"] == "900", named
PY
pass "holdings --format csv: a row per event and per match, and the holding at the date"

# --- the command line --------------------------------------------------------------------------

for wrong in "--at 1989-02-30" "--at 12/06/1989" "--format xml" "--at" ""; do
  # shellcheck disable=SC2086 # the words of each wrong command line
  "$travo" holdings $wrong $([ -n "$wrong" ] && [ "$wrong" != "--at" ] && echo "$years") \
    > "$work/out" 2> "$work/err"
  status=$?
  [ "$status" = 2 ] || fail "holdings $wrong: a wrong command line is status 2, not $status"
  [ ! -s "$work/out" ] || fail "holdings $wrong: nothing is written: $(cat "$work/out")"
  [ "$(wc -l < "$work/err")" = 1 ] || fail "holdings $wrong: one line says why: $(cat "$work/err")"
done
grep -q "^travo holdings: --at: '1989-02-30' is no date YYYY-MM-DD" <("$travo" holdings --at 1989-02-30 "$years" 2>&1) ||
  fail "a wrong date is not named"
"$travo" holdings --format json --at 1989-06-11 "$years" > "$work/at.json" 2> "$work/err" ||
  fail "holdings --at: $(cat "$work/err")"
python3 -c 'import json, sys; assert json.load(open(sys.argv[1]))["at"] == "1989-06-11"' \
  "$work/at.json" || fail "--at does not give the holdings' date"
pass "holdings: a wrong date, format or command line is status 2 with one line; --at is the date"

# --- the opening file --------------------------------------------------------------------------

printf '%s\r\n' 'date,portfolio,company,shares,cost,indexed_cost' '1984-03-31,R,1001,100,200.00' \
  '1984-03-31,P,1002,1.5,3.00' > "$work/opening.csv"
echo "left as it was" > "$work/kept.txt"
"$travo" holdings --opening "$work/opening.csv" --output "$work/kept.txt" "$years" \
  > "$work/out" 2> "$work/err"
[ $? = 1 ] || fail "an opening file with a row that cannot be read is status 1"
[ "$(cat "$work/err")" = "travo holdings: $work/opening.csv: line 3: the shares \"1.5\" are not a whole number above nought" ] ||
  fail "the refused opening file is not named with its line: $(cat "$work/err")"
[ "$(cat "$work/kept.txt")" = "left as it was" ] || fail "a refused opening file wrote the output"
[ ! -s "$work/out" ] || fail "a refused opening file wrote standard output"
"$travo" holdings --opening "$work/missing.csv" "$years" > /dev/null 2> "$work/err"
[ $? = 1 ] || fail "a missing opening file is status 1"
grep -q "missing.csv: cannot be read: No such file or directory" "$work/err" ||
  fail "the missing opening file: $(cat "$work/err")"
printf '%s\n' '1984-03-31,R,1001,100,200.00,230.50' > "$work/opening.csv"
"$travo" holdings --format json --opening "$work/opening.csv" "$years" > "$work/open.json" 2> "$work/err" ||
  fail "holdings --opening: $(cat "$work/err")"
python3 - "$work/open.json" << 'PY' || fail "the opening holding is not followed"
import json, sys
events = json.load(open(sys.argv[1]))["holdings"][0]["events"]
assert (events[0]["kind"], events[0]["date"], events[0]["shares"]) == ("opening", "1984-03-31", "100"), events[0]
PY
pass "holdings --opening: a row that cannot be read refuses the run naming its line, nothing written"

# --- the output --------------------------------------------------------------------------------

"$travo" holdings --output "$work/h.txt" "$years" > "$work/out" 2> "$work/err" ||
  fail "holdings --output: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "holdings --output also wrote standard output"
cmp -s "$work/h.txt" "$work/out.txt" || fail "--output does not hold what standard output shows"
"$travo" holdings --output "$years/1989BS" "$years" > /dev/null 2> "$work/err"
[ $? = 2 ] || fail "an output that names a year file is refused"
cmp -s "$years/1989BS" "$work/1989BS.copy" || fail "the year file was written"
pass "holdings --output: written whole, never onto a year file"

# --- years refused -----------------------------------------------------------------------------

printf '%s\r\n' '"R","P","RP",4,"5 APRIL 1992","1991"' > "$years/1991BS"
cp "$years/1985BS" "$years/1985B.S"
"$travo" holdings --format json "$years" > "$work/refused.json" 2> "$work/err"
[ $? = 1 ] || fail "a damaged year and a year held twice make the status 1"
grep -qx "travo holdings: $years/1991BS: damaged in line 2: Input past end of file" "$work/err" ||
  fail "the damaged year is not told: $(cat "$work/err")"
grep -qx "travo holdings: $years/1985B.S: holds the financial year 1985, as $years/1985BS does" "$work/err" ||
  fail "the year held twice is not told: $(cat "$work/err")"
python3 - "$work/refused.json" << 'PY' || fail "a year held twice is followed"
import json, sys
holdings = json.load(open(sys.argv[1]))["holdings"]
# Only 1989 is followed: the buy of 1985, held by two files, would otherwise count twice.
assert [e["kind"] for e in holdings[0]["events"]] == ["buy", "sale"], holdings
PY
rm "$years/1991BS" "$years/1985B.S"
pass "holdings: a damaged year told and left out; a year held by two files left out, both named"

# --- pdf ---------------------------------------------------------------------------------------

if command -v pdftotext > /dev/null; then
  "$travo" holdings --format pdf --output "$work/h.pdf" "$years" 2> "$work/err" ||
    fail "holdings --format pdf: $(cat "$work/err")"
  pdftotext -layout "$work/h.pdf" "$work/h.pdf.txt"
  grep -q '10 days  *500  *1300.00' "$work/h.pdf.txt" || fail "the PDF's text has no match"
  grep -q 'R  *IMPERIAL CHEM (1001): SHARES HELD' "$work/h.pdf.txt" || fail "the PDF has no chart of R's holding"
  pass "holdings --format pdf: the statement and a chart per holding"
else
  echo "SKIP: pdftotext missing: the PDF is not read back"
fi
if command -v script > /dev/null; then
  script -qec "$travo holdings --format pdf $years" /dev/null > "$work/tty" 2>&1
  grep -q 'a PDF is not for the terminal' "$work/tty" || fail "a PDF to the terminal is not refused: $(cat "$work/tty")"
  pass "holdings --format pdf to a terminal is refused as summary refuses it"
fi
