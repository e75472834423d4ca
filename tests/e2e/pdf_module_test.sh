# The PDF module: the program does not link cairo or fontconfig (so that a run that makes no
# PDF does not load them and the twenty libraries they bring), nor curses; travo-pdf.so does,
# and the program loads it from beside itself at its first PDF. A program without its module
# makes no PDF and says where it looked for the module; one whose module will not load says why.
# Usage: bash pdf_module_test.sh <travo> <fixtures>

set -u

travo=$(realpath "$1")
fixtures=$(realpath "$2")
module="$(dirname "$travo")/travo-pdf.so"
year="$fixtures/journey/1989BS"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

pass() {
  echo "PASS: $*"
}

command -v readelf > /dev/null || fail "readelf (binutils) is not installed"
[ -f "$module" ] || fail "no travo-pdf.so beside $travo"

# The libraries an ELF file names for the dynamic loader, one a line.
needed() {
  readelf -d "$1" | sed -n 's/.*(NEEDED).*Shared library: \[\(.*\)\]/\1/p'
}

program_needs=$(needed "$travo")
module_needs=$(needed "$module")
grep -q '^libtinfo\.so' <<<"$program_needs" || fail "travo does not name tinfo: [$program_needs]"
# The terminal is driven without curses: its library is not even loaded.
! grep -q '^libncurses' <<<"$program_needs" || fail "travo links ncurses: [$program_needs]"
for library in libcairo libfontconfig libfreetype libpixman; do
  ! grep -q "^$library\." <<<"$program_needs" || fail "travo links $library: [$program_needs]"
done
for library in libcairo libfontconfig; do
  grep -q "^$library\." <<<"$module_needs" || fail "travo-pdf.so does not link $library: [$module_needs]"
done
pass "travo links terminfo but neither ncurses, cairo nor fontconfig; travo-pdf.so links both"

work=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/travo-pdf-module.XXXXXX")")
trap 'rm -rf "$work"' EXIT
cp "$travo" "$work/travo"

"$work/travo" report --portfolio P --format pdf --output "$work/alone.pdf" "$year" \
  > "$work/out" 2> "$work/err"
status=$?
[ "$status" = 1 ] || fail "without its module: status $status, not 1"
[ ! -e "$work/alone.pdf" ] || fail "without its module a PDF was made"
missing="travo report: no PDF can be made: the PDF module travo-pdf.so was not found beside the \
program ($work) nor in $(dirname "$work")/lib/travo"
[ "$(cat "$work/err")" = "$missing" ] || fail "without its module: [$(cat "$work/err")]"
pass "a program without travo-pdf.so beside it makes no PDF and says where it looked, status 1"

# The menu's P on a folder of PDFs shows what it shows for any printer that cannot be reached;
# the cause is one line on standard error once the run is over.
printf '\nc:\\\nP\nx\nL\n' |
  env TRAVO_DRIVE_C="$work" TRAVO_PRINTER="pdf:$work" timeout 10 "$work/travo" \
    > "$work/out" 2> "$work/err"
status=$?
[ "$status" = 0 ] || fail "the menu's P without its module: status $status, not 0"
[ "$(grep -x -A2 'Device unavailable' "$work/out")" = "Device unavailable

PRESS ANY KEY TO CONTINUE" ] || fail "the menu's P without its module: [$(cat "$work/out")]"
told="travo: the report was not printed: the PDF module travo-pdf.so was not found beside the \
program ($work) nor in $(dirname "$work")/lib/travo"
[ "$(cat "$work/err")" = "$told" ] || fail "the menu's P without its module: on standard error [$(cat "$work/err")]"
[ -z "$(find "$work" -name '*.pdf')" ] || fail "the menu's P without its module made a PDF"
pass "the menu's P without travo-pdf.so says Device unavailable, and where it looked once the run is over"

echo "not a module" > "$work/travo-pdf.so"
"$work/travo" report --portfolio P --format pdf --output "$work/junk.pdf" "$year" \
  > "$work/out" 2> "$work/err"
status=$?
[ "$status" = 1 ] || fail "with a module that will not load: status $status, not 1"
[ ! -e "$work/junk.pdf" ] || fail "with a module that will not load a PDF was made"
grep -qF "travo report: no PDF can be made: the PDF module $work/travo-pdf.so cannot be loaded: " \
  "$work/err" || fail "with a module that will not load: [$(cat "$work/err")]"
pass "a travo-pdf.so that will not load is told as that, status 1"

cp "$module" "$work/travo-pdf.so"
"$work/travo" report --portfolio P --format pdf --output "$work/beside.pdf" "$year" \
  > "$work/out" 2> "$work/err" || fail "with its module beside it: $(cat "$work/err")"
[ "$(head -c 5 "$work/beside.pdf")" = "%PDF-" ] || fail "with its module beside it: no PDF"
"$travo" report --portfolio P --format pdf --output "$work/built.pdf" "$year" 2> "$work/err" ||
  fail "the built program made no PDF: $(cat "$work/err")"
# The same pages: only the dates of making differ, and they are of one length.
[ "$(stat -c %s "$work/beside.pdf")" = "$(stat -c %s "$work/built.pdf")" ] ||
  fail "the copy beside its module made another PDF than the built program"
grep -qa "/Type /Page\b" "$work/beside.pdf" || fail "the PDF has no page"
pass "with travo-pdf.so beside it the program makes the PDF"
