# Installing the built program: `cmake --install` into a staging directory puts the program in
# bin and its manual page, gzip-compressed, in share/man/man1; the installed program answers
# --help and --version with status 0 and refuses anything else with status 2 and one line naming
# --help. Its PDF module goes to lib/travo, where the installed program finds it at its first PDF.
# Usage: bash install_test.sh <travo> <fixtures>

set -u

travo=$(realpath "$1")
fixtures=$(realpath "$2")
build=$(dirname "$travo")
source_dir=$(dirname "$(dirname "$fixtures")")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

pass() {
  echo "PASS: $*"
}

[ -f "$build/CMakeCache.txt" ] || fail "$build is not the build directory of $travo"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

stage=$(mktemp -d "${TMPDIR:-/tmp}/travo-install.XXXXXX")
trap 'rm -rf "$stage"' EXIT

log=$(DESTDIR="$stage" cmake --install "$build" --prefix /usr 2>&1) || fail "cmake --install failed: $log"

installed="$stage/usr/bin/travo"
compressed="$stage/usr/share/man/man1/travo.1.gz"
[ -x "$installed" ] || fail "no executable usr/bin/travo; installed: $(cd "$stage" && find . -type f)"
[ -f "$compressed" ] || fail "no usr/share/man/man1/travo.1.gz; installed: $(cd "$stage" && find . -type f)"
manual="$stage/travo.1"
gzip -dc "$compressed" > "$manual" || fail "the installed manual page is not gzip-compressed"
cmp -s "$manual" "$source_dir/docs/travo.1" || fail "the installed manual page is not docs/travo.1"
pass "cmake --install puts bin/travo and share/man/man1/travo.1.gz under the prefix"

module="$stage/usr/lib/travo/travo-pdf.so"
[ -f "$module" ] || fail "no usr/lib/travo/travo-pdf.so; installed: $(cd "$stage" && find . -type f)"
"$installed" report --portfolio P --format pdf --output "$stage/p.pdf" "$fixtures/journey/1989BS" \
  > "$stage/out" 2> "$stage/err" || fail "the installed program made no PDF: $(cat "$stage/err")"
[ "$(head -c 5 "$stage/p.pdf")" = "%PDF-" ] || fail "the installed program's PDF is not a PDF"
mv "$module" "$stage/travo-pdf.so"
"$installed" report --portfolio P --format pdf --output "$stage/none.pdf" "$fixtures/journey/1989BS" \
  > "$stage/out" 2> "$stage/err" && fail "the installed program made a PDF without its module"
mv "$stage/travo-pdf.so" "$module"
pass "cmake --install puts the PDF module in lib/travo, where the installed program loads it"

# Runs the installed program with the arguments given; leaves status, out and err.
run() {
  "$installed" "$@" > "$stage/out" 2> "$stage/err" < /dev/null
  status=$?
  out=$(cat "$stage/out")
  err=$(cat "$stage/err")
}

run --help
[ "$status" = 0 ] || fail "--help ended with status $status"
[ -z "$err" ] || fail "--help wrote to standard error: $err"
[ "$(head -n 1 <<<"$out")" = "Usage: travo [-h | --help | --version]" ] ||
  fail "--help does not begin with the usage line: $(head -n 1 <<<"$out")"
for word in --version TRAVO_DRIVE_A TRAVO_PRINTER "travo(1)" "Exit status"; do
  grep -qF -- "$word" <<<"$out" || fail "--help does not mention $word"
done
pass "--help prints the usage, the options and the settings, status 0"

run --version
[ "$status" = 0 ] || fail "--version ended with status $status"
[ "$out" = "travo $version" ] || fail "--version printed [$out], not [travo $version]"
[ -z "$err" ] || fail "--version wrote to standard error: $err"
grep -q "^\.TH TRAVO 1 \"[^\"]*\" \"travo $version\"" "$manual" ||
  fail "the manual page is not that of version $version: $(grep '^\.TH' "$manual")"
pass "--version prints travo $version, status 0, and the manual page names the same version"

wrong_arguments=(
  "--frobnicate"
  "help"
  ""
  "--help --version"
  "--version extra"
)
for arguments in "${wrong_arguments[@]}"; do
  if [ -z "$arguments" ]; then
    run ""
  else
    # shellcheck disable=SC2086
    run $arguments
  fi
  [ "$status" = 2 ] || fail "[$arguments] ended with status $status, not 2"
  [ -z "$out" ] || fail "[$arguments] wrote to standard output: $out"
  [ "$(wc -l < "$stage/err")" = 1 ] || fail "[$arguments] did not write exactly one line: $err"
  grep -qF -- "--help" <<<"$err" || fail "[$arguments] does not name --help: $err"
  case $err in travo:*) ;; *) fail "[$arguments] does not begin with the program's name: $err" ;; esac
done
pass "any other argument: one line naming --help on standard error, status 2"

if command -v groff > /dev/null; then
  warnings=$(groff -man -t -ww -z "$manual" 2>&1)
  [ -z "$warnings" ] || fail "the manual page has formatting warnings: $warnings"
  text=$(groff -man -t -Tutf8 -P-cbou "$manual" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS"; do
    grep -q "^$section\$" <<<"$text" || fail "the manual page has no section $section"
  done
  pass "the manual page formats without warnings and has its sections"
elif [ "${CI:-}" = true ]; then
  fail "groff is not installed (Debian package groff-base), and under CI every tool is"
else
  echo "groff is not installed (groff-base): the manual page's formatting is not checked"
fi
