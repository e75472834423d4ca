# Shared by the end-to-end tests of the sub-commands that read many years: a test's verdicts
# and the year files it writes. Sourced, not run.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

pass() {
  echo "PASS: $*"
}

# A year file of one financial year: the header, then each transaction's two records.
#   year FILE FINANCIAL_YEAR RECORD...
year() {
  local file=$1 financial_year=$2
  shift 2
  {
    printf '"SMITH","JONES","SMITH & JONES",%d,"5 APRIL %d","%s"\r\n' $(($# / 2)) \
      $((financial_year + 1)) "$financial_year"
    for record in "$@"; do printf '%s\r\n' "$record"; done
  } > "$file"
}
