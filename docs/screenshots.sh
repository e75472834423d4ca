#!/usr/bin/env bash
# Makes the README's two pictures of the colour screen, docs/screen-menu.png and
# docs/screen-report.png: the program in a real terminal (xterm, 80x25, DejaVu Sans Mono) on a
# virtual X display (Xvfb), the menu and then the report V shows of portfolio P of the sample
# year 1989, at its pause between the sections. The keys are typed through tmux, which runs the
# program inside the xterm with no status line.
#
#   docs/screenshots.sh [TRAVO [DISPLAY]]     default: build/program/travo, display :58
#
# Needs the Debian packages xvfb, xterm, imagemagick (import) and tmux. Every process it starts
# it ends by its own id.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

travo=$(realpath "${1:-build/program/travo}")
display=${2:-:58}
for tool in Xvfb xterm import tmux; do
  command -v "$tool" >/dev/null || { echo "screenshots.sh: $tool is not installed" >&2; exit 1; }
done
[ -x "$travo" ] || { echo "screenshots.sh: no program at $travo (./dev run builds it)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/travo-screenshots.XXXXXX")
socket="travo-screenshots-$$"
xvfb=""
xterm_pid=""
finish() {
  if [ -n "$xterm_pid" ]; then kill "$xterm_pid" 2>/dev/null || true; fi
  tmux -L "$socket" kill-server 2>/dev/null || true
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

# The sample years of the README's examples, as the user's: drive C is ~/accounts.
cp -r "$root/tests/fixtures/readme/home" "$work/home"

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  xwininfo -display "$display" -root >/dev/null 2>&1 && break
  sleep 0.05
done

cat >"$work/tmux.conf" <<CONF
set -g status off
set -g default-terminal tmux-256color
CONF
tmux -L "$socket" -f "$work/tmux.conf" new-session -d -s shots -x 80 -y 25 \
  "cd '$work/home' && exec env HOME='$work/home' TRAVO_DRIVE_C='$work/home/accounts' \
   TRAVO_PRINTER='$work/LPT1.PRN' LANG=C.UTF-8 '$travo'"

# The xterm attaches to the program's session and tells which window it is.
cat >"$work/attach.sh" <<SH
echo "\$WINDOWID" > '$work/window'
exec tmux -L '$socket' attach -t shots
SH
DISPLAY=$display xterm -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 12 -bg black -fg '#c0c0c0' \
  -b 0 -bw 0 +sb -T TRAVO -xrm 'XTerm*cursorBlink: false' -e bash "$work/attach.sh" &
xterm_pid=$!

pane_shows() { tmux -L "$socket" capture-pane -p -t shots | grep -qF -- "$1"; }
wait_for() {
  for _ in $(seq 200); do
    pane_shows "$1" && return 0
    sleep 0.05
  done
  echo "screenshots.sh: the screen never showed: $1" >&2
  tmux -L "$socket" capture-pane -p -t shots >&2
  exit 1
}
answer() {
  tmux -L "$socket" send-keys -t shots -l -- "$1"
  tmux -L "$socket" send-keys -t shots Enter
}
# The picture of the xterm's window, once the xterm has drawn what tmux shows; without the
# time it was taken, so that the same screen is the same file.
shoot() {
  sleep 1
  import -display "$display" -window "$(cat "$work/window")" -strip "$root/docs/$1"
  echo "docs/$1"
}

for _ in $(seq 100); do
  [ -s "$work/window" ] && break
  sleep 0.05
done
wait_for "PRESS ENTER"
answer ""
wait_for "WHICH DRIVE AND DIRECTORY ARE YOU USING ?"
answer 'c:\shares'
wait_for "TO LEAVE PROGRAM"
shoot screen-menu.png

# N loads the year with its portfolios' names, then V shows P's report.
answer N
wait_for "WHICH FINANCIAL YEAR ?"
answer 1989
wait_for "PORTFOLIO P IS"
answer ""
wait_for "PORTFOLIO R IS"
answer ""
wait_for "PORTFOLIO RP IS"
answer ""
wait_for "PRESS ENTER"
answer ""
wait_for "TO LEAVE PROGRAM"
answer V
wait_for "WHICH PORTFOLIO R,P OR RP ?"
answer P
wait_for "NET GAIN/LOSS="
shoot screen-report.png
for _ in 1 2 3 4; do answer ""; done
wait_for "TO LEAVE PROGRAM"
answer L
