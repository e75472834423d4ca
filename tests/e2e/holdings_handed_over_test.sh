# travo holdings handed to other programs, by the built program on year files the test writes:
# cgtcalc's rows and cgt-calc's RAW CSV of one portfolio from 6 April 2008, refused with status
# 2 and one line without --portfolio or before that day, a cost too large for a price told;
# --portfolio in the holdings' own formats; the Beancount and Ledger journals
# taken by bean-check, ledger --strict and hledger check, which ./dev installs.
# Usage: bash holdings_handed_over_test.sh <travo> <fixtures>

set -u

travo=$(realpath "$1")
source "$(dirname "$0")/skip.sh"

source "$(dirname "$0")/year_files.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/travo-handed-over.XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

# R's IMPERIAL CHEM, 2,500 shares for 3,700.00 in 2006, 1,000 sold in 2010; P's BRITISH GAS,
# 300 for 1,000.00, a pool that does not divide evenly, 100 sold in 2010.
years="$work/shares"
mkdir -p "$years"
year "$years/2006BS" 2006 \
  '" 1","1001","IMPERIAL CHEM","1 SEP 2006","2500","3700","3700","1 SEP 2006"," 0"' \
  '"B","R","200.2"," 3700","200.2"," 1"' \
  '" 2","1002","BRITISH GAS","2 OCT 2006","300","1000.00","1000.00","2 OCT 2006"," 0"' \
  '"B","P","200.6"," 1000","200.6"," 1"'
year "$years/2010BS" 2010 \
  '" 1","1001","IMPERIAL CHEM","1 JUN 2010","1000","2500","1480","6 APR 2008"," 1020"' \
  '"S","R","214.0"," 1480","224.1"," 1"' \
  '" 2","1002","BRITISH GAS","2 JUL 2010","100","400","333.33","6 APR 2008"," 66.67"' \
  '"S","P","214.0"," 333.33","224.1"," 1"'

# --- the refusals ------------------------------------------------------------------------------

refused() {
  local what=$1 expected=$2
  shift 2
  "$travo" holdings "$@" "$years" > "$work/out" 2> "$work/err"
  local status=$?
  [ "$status" = 2 ] || fail "$what: exit status $status, not 2"
  [ ! -s "$work/out" ] || fail "$what: something was written: $(cat "$work/out")"
  [ "$(cat "$work/err")" = "$expected" ] || fail "$what: the error is: $(cat "$work/err")"
}
refused "cgtcalc without --portfolio" \
  "travo holdings: cgtcalc takes one person's pools: give --portfolio R, P or RP" --format cgtcalc
refused "cgt-calc without --portfolio" \
  "travo holdings: cgt-calc takes one person's pools: give --portfolio R, P or RP" \
  --format cgt-calc
refused "cgtcalc before 6 April 2008" \
  "travo holdings: cgtcalc knows no rules before 6 April 2008: give --at 2008-04-06 or later" \
  --format cgtcalc --portfolio R --at 2008-04-05
pass "cgtcalc and cgt-calc refused without a portfolio or before 6 April 2008, status 2"

# A cost beyond what a price can be worked out of: told, status 1, nothing written.
mkdir -p "$work/big"
year "$work/big/2009BS" 2009 \
  '" 1","1001","IMPERIAL CHEM","1 JUL 2009","7","1E+33","1E+33","1 JUL 2009"," 0"' \
  '"B","R","213.4"," 1E+33","213.4"," 1"'
"$travo" holdings --format cgtcalc --portfolio R "$work/big" > "$work/out" 2> "$work/err"
[ $? = 1 ] || fail "a cost too large for a price: not status 1"
[ ! -s "$work/out" ] || fail "a cost too large for a price: something was written"
[ "$(cat "$work/err")" = "travo holdings: the holdings cannot be written as cgtcalc: Overflow" ] ||
  fail "a cost too large for a price: $(cat "$work/err")"
pass "a cost too large for a price: told, status 1, nothing written"

# --- cgtcalc and cgt-calc ----------------------------------------------------------------------

"$travo" holdings --format cgtcalc --portfolio r "$years" > "$work/r.txt" 2> "$work/err"
[ $? = 0 ] || fail "cgtcalc of R: $(cat "$work/err")"
expected='# TRAVO: portfolio R'"'"'s holdings at 06/04/2008, each at its pool'"'"'s qualifying cost, then every later buy and sale
# IMPERIAL CHEM (1001), portfolio R: 2500 shares at 3700.00 on 06/04/2008
BUY 06/04/2008 1001 2500 1.48 0
SELL 01/06/2010 1001 1000 2.5 0'
[ "$(cat "$work/r.txt")" = "$expected" ] || fail "cgtcalc of R: $(cat "$work/r.txt")"
pass "cgtcalc of R: the pool of 6 April 2008 as one buy, then the later sale"

"$travo" holdings --format cgt-calc --portfolio P --output "$work/p.csv" "$years" 2> "$work/err"
[ $? = 0 ] || fail "cgt-calc of P: $(cat "$work/err")"
expected='date,action,symbol,quantity,price,fees,currency
2008-04-06,TRANSFER,,1,1000.00,0,GBP
2008-04-06,BUY,1002,300,3.3333,0.01,GBP
2010-07-02,SELL,1002,100,4,0,GBP'
[ "$(cat "$work/p.csv")" = "$expected" ] || fail "cgt-calc of P: $(cat "$work/p.csv")"
pass "cgt-calc of P to --output: the cash paid in, the buy exact to the penny with its fees"

# --portfolio keeps that portfolio alone in the holdings' own formats too.
"$travo" holdings --format json --portfolio P "$years" > "$work/p.json" 2> "$work/err"
[ $? = 0 ] || fail "json of P: $(cat "$work/err")"
python3 -c 'import json, sys
held = json.load(open(sys.argv[1]))["holdings"]
assert [(h["portfolio"], h["company"]) for h in held] == [("P", "1002")], held' "$work/p.json" ||
  fail "json of P: $(cat "$work/p.json")"
pass "--portfolio P: the JSON holds P's holding alone"

# --- the journals ------------------------------------------------------------------------------

e2e_need_tool bean-check beancount
e2e_need_tool ledger ledger
e2e_need_tool hledger hledger

"$travo" holdings --format beancount "$years" > "$work/j.beancount" 2> "$work/err"
[ $? = 0 ] || fail "beancount: $(cat "$work/err")"
bean-check "$work/j.beancount" > "$work/check" 2>&1 || fail "bean-check: $(cat "$work/check")"
[ ! -s "$work/check" ] || fail "bean-check: $(cat "$work/check")"
pass "beancount: bean-check takes the journal"

"$travo" holdings --format ledger "$years" > "$work/j.ledger" 2> "$work/err"
[ $? = 0 ] || fail "ledger: $(cat "$work/err")"
ledger -f "$work/j.ledger" --strict bal -B --flat Shares > "$work/bal" 2>&1 || fail "ledger: $(cat "$work/bal")"
! grep -q Warning "$work/bal" || fail "ledger --strict: $(cat "$work/bal")"
grep -q '£2220.00  *Assets:R:Shares:C1001' "$work/bal" || fail "ledger: R's pool: $(cat "$work/bal")"
grep -q '£666.67  *Assets:P:Shares:C1002' "$work/bal" || fail "ledger: P's pool: $(cat "$work/bal")"
hledger -f "$work/j.ledger" check -s > "$work/check" 2>&1 || fail "hledger: $(cat "$work/check")"
pass "ledger: ledger --strict and hledger check -s take the journal, each pool at its cost"
