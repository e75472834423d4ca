# The bytes the program sends its terminal for each step of two sessions (bench/painter_steps.py
# on a pseudo-terminal, xterm-256color): none more than tests/fixtures/painter_steps.txt says
# (a step that takes more fails; one that takes fewer may lower the fixture), and the two whole
# new screens, the menu after the load's PRESS ENTER and the list's first page, at or under
# the bytes curses sent for them (591 and 636, the build of commit 28642d4 on the same steps).
# Usage: bash screen_bytes_test.sh <travo> <fixtures>

travo=$(realpath "$1")
fixtures=$(realpath "$2")
source "$(dirname "$0")/skip.sh"
e2e_need_tool python3 python3

steps=$(python3 "$(dirname "$0")/../../bench/painter_steps.py" "$travo") || {
  echo "FAIL: bench/painter_steps.py did not run" >&2
  exit 1
}
python3 - "$fixtures/painter_steps.txt" <<PY || exit 1
import sys

def read(text):
    return [(int(line.split(None, 1)[0]), line.split(None, 1)[1]) for line in text.splitlines()]

most = read(open(sys.argv[1]).read())
sent = read("""$steps""")
failed = False
if [name for _, name in most] != [name for _, name in sent]:
    print("FAIL: the steps are not those of the fixture", file=sys.stderr)
    sys.exit(1)
for (ceiling, name), (bytes_sent, _) in zip(most, sent):
    if bytes_sent > ceiling:
        print(f"FAIL: {name}: {bytes_sent} bytes, more than {ceiling}", file=sys.stderr)
        failed = True
curses = {"named year: back to the menu": 591, "list: first page": 636}
for bytes_sent, name in sent:
    if name in curses and bytes_sent > curses[name]:
        print(f"FAIL: {name}: {bytes_sent} bytes, more than curses' {curses[name]}", file=sys.stderr)
        failed = True
sys.exit(1 if failed else 0)
PY
echo "PASS: every step at or under its bytes; the menu and the list's first page under curses'"
