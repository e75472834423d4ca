# A save killed part-way leaves nothing that builds up. The built program, reading its keys
# from a pipe, is held by strace at the first rename of a save over a year (the backup's) and
# killed there with SIGKILL: the year file is whole and the two temporary files of that save
# are in the folder. One more save removes them, keeps the year it replaced as the backup, and
# leaves nothing else, at once: the killed save's hold on the folder went with it. Then saves
# killed at random moments, and one more save: the year file loads and nothing else is left.
# Each run saves over a year it has not loaded, so each is asked first, and answers Y. Skipped when strace may not trace here, and when strace is not
# installed (a failure under CI).
# Usage: bash save_killed_test.sh <travo> <fixtures>

set -u
travo=$(realpath "$1")
fixtures=$(realpath "$2")

source "$(dirname "$0")/skip.sh"
e2e_need_tool strace strace
if ! strace -qq -o /dev/null true 2>/dev/null; then
  e2e_skip "strace may not trace here"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/travo-killed.XXXXXX")
traced=
cleanup() {
  [ -n "$traced" ] && kill -9 "$traced" 2>/dev/null
  exec 3>&- 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- the folder holds: $(ls -A "$work/C" | tr '\n' ' ')" >&2
  exit 1
}
pass() { echo "PASS: $*"; }

mkdir -p "$work/C"
cp "$fixtures/yearfiles/1989BS" "$work/C/1989BS"
export TRAVO_DRIVE_C="$work/C" TRAVO_PRINTER="$work/LPT1.PRN"

listing() { ls -A "$work/C" | LC_ALL=C sort | tr '\n' ' '; }
strays() { ls -A "$work/C" | grep -c '+'; }

# The program under strace, every rename held back for a minute before the host sees it.
mkfifo "$work/keys"
strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 \
  -e inject=rename,renameat,renameat2:delay_enter=60000000 "$travo" < "$work/keys" > "$work/out" 2>&1 &
tracer=$!
exec 3> "$work/keys"
printf '\rC:\rS\r1989\rY\r' >&3
deadline=$((SECONDS + 20))
until [ -n "$(ls "$work/C" | grep -F '1989BS.BAK+')" ]; do
  [ "$SECONDS" -ge "$deadline" ] && fail "the save never reached its backup"
  sleep 0.05
done
traced=$(pgrep -P "$tracer" | head -n 1)
[ -n "$traced" ] || fail "no traced program"
kill -9 "$traced"
# The tracer lets the killed program go only once it is gone itself.
kill -9 "$tracer" 2>/dev/null
wait "$tracer" 2>/dev/null
deadline=$((SECONDS + 20))
while kill -0 "$traced" 2>/dev/null; do
  [ "$SECONDS" -ge "$deadline" ] && fail "the killed program never ended"
  sleep 0.05
done
traced=
exec 3>&-
cmp -s "$work/C/1989BS" "$fixtures/yearfiles/1989BS" || fail "the killed save changed the year file"
[ "$(strays)" = 2 ] || fail "the killed save did not leave its two temporary files"
pass "a save killed at its first rename leaves the year file whole and two temporary files"

started=$SECONDS
printf '\rC:\rS\r1989\rY\r\rL\r' | "$travo" > "$work/out" 2>&1 || fail "the next run ended with status $?"
# A hold left behind would keep the save waiting its ten seconds, and then refuse it.
[ $((SECONDS - started)) -lt 5 ] || fail "the next save waited for the killed one"
grep -q 'DATA SAVED AS' "$work/out" || fail "the next save did not say DATA SAVED"
[ "$(listing)" = "1989BS 1989BS.BAK " ] || fail "after one more save the folder is not the year and its backup"
cmp -s "$work/C/1989BS.BAK" "$fixtures/yearfiles/1989BS" || fail "the backup is not the year replaced"
[ "$(head -c 16 "$work/C/1989BS")" = '"R","P","RP",0,"' ] || fail "the year saved is not the empty register"
pass "one more save removes them and keeps the year it replaced as the backup"

# Saves over and over of the example year loaded, each run killed at a moment of its own:
# every save writes the same bytes, which must be all the year file ever holds.
cp "$fixtures/yearfiles/1989BS" "$work/C/1989BS"
keys=$'\rC:\rN\r1989\r\r\r\r\r'
for _ in $(seq 200); do keys+=$'S\r1989\r\r'; done
for run in $(seq 40); do
  printf '%s' "$keys" | "$travo" > /dev/null 2>&1 &
  program=$!
  sleep "0.0$((RANDOM % 10))$((RANDOM % 10))"
  kill -9 "$program" 2>/dev/null
  wait "$program" 2>/dev/null
  cmp -s "$work/C/1989BS" "$fixtures/yearfiles/1989BS" ||
    fail "run $run: the year file is not the example year, whole"
done
left=$(strays)
printf '\rC:\rS\r1989\rY\r\rL\r' | "$travo" > /dev/null 2>&1 || fail "the last run ended with status $?"
[ "$(listing)" = "1989BS 1989BS.BAK " ] ||
  fail "after 40 killed runs ($left temporary files left) and one more save the folder holds more"
pass "40 runs of saves killed at random moments ($left temporary files left), then one more save: the year and its backup alone"
