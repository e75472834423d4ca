# End-to-end tests of the built program in a real terminal: tmux, on a private socket, with one
# window of exactly 80 columns and 25 rows and no status line.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_start "$travo"                 # runs in a fresh working directory, $E2E_WORK
#   e2e_wait_for_row 24 "PRESS ENTER"  # rows are counted from 1, compared right-trimmed
#   e2e_keys Enter                     # tmux key names: Enter Escape BSpace Left C-Left C-c F1 ...
#   e2e_type 'C:\SHARES'               # literal text
#   e2e_expect_screen "$fixtures/screens/menu.txt"
#   e2e_expect_exit 0
#   e2e_expect_restored
#   e2e_stop                           # before another e2e_start in the same script
#
# Every wait polls the pane until the condition holds or E2E_TIMEOUT seconds (default 10) have
# passed; a failure prints what was expected and the pane as it stands, and exits 1.
# E2E_TERM chooses the terminal type inside the pane (default tmux-256color).

set -u

if ! command -v tmux >/dev/null; then
  echo "FAIL: tmux is not installed; the end-to-end tests need it" >&2
  exit 1
fi

E2E_TIMEOUT=${E2E_TIMEOUT:-10}
E2E_TERM=${E2E_TERM:-tmux-256color}
E2E_SOCKET="travo-$$"
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/travo-e2e.XXXXXX")
E2E_WORK="$E2E_DIR/work"
E2E_TARGET="e2e:0.0"
mkdir -p "$E2E_WORK"

# tmux reads and writes the pane as UTF-8 only in a UTF-8 locale.
export LANG=C.UTF-8
export LC_ALL=C.UTF-8
unset TMUX

e2e_tmux() {
  tmux -L "$E2E_SOCKET" -f "$E2E_DIR/tmux.conf" "$@"
}

e2e_cleanup() {
  e2e_tmux kill-server 2>/dev/null
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "--- the pane:" >&2
  e2e_capture 2>/dev/null | cat -A | sed 's/\$$//' >&2
  echo "---" >&2
  exit 1
}

e2e_pass() {
  echo "PASS: $*"
}

# Ends the tmux server and forgets the last run, so that e2e_start can start another.
e2e_stop() {
  e2e_tmux kill-server 2>/dev/null
  rm -f "$E2E_DIR/status" "$E2E_DIR/stty.before" "$E2E_DIR/stty.after"
}

# Starts the command in the pane. A wrapper remembers the terminal's modes before and after
# it, and its exit status, and keeps the pane open after it has ended.
e2e_start() {
  e2e_stop
  cat > "$E2E_DIR/tmux.conf" <<CONF
set -g status off
set -g default-terminal "$E2E_TERM"
set -g remain-on-exit off
set -g history-limit 100
CONF
  cat > "$E2E_DIR/run.sh" <<'RUN'
dir=$1
shift
stty -g > "$dir/stty.before"
"$@"
status=$?
stty -g > "$dir/stty.after"
echo "$status" > "$dir/status.new"
mv "$dir/status.new" "$dir/status"
printf '%s\n' "E2E: THE PROGRAM HAS ENDED"
exec sleep 100000
RUN
  local command
  command="cd $(printf '%q' "$E2E_WORK") && exec bash $(printf '%q' "$E2E_DIR/run.sh") $(printf '%q' "$E2E_DIR")"
  command+=" $(printf '%q ' "$@")"
  e2e_tmux new-session -d -s e2e -x 80 -y 25 "$command" || e2e_fail "tmux would not start"
  local size
  size=$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{pane_width}x#{pane_height}')
  [ "$size" = "80x25" ] || e2e_fail "the pane is $size, not 80x25"
}

# The pane as text, one line per row (with -e: with the colour sequences).
e2e_capture() {
  e2e_tmux capture-pane -p -t "$E2E_TARGET" "$@"
}

# Exactly 25 rows, each right-trimmed.
e2e_normalised() {
  sed 's/[[:space:]]*$//' | awk '{ rows[NR] = $0 } END { for (r = 1; r <= 25; r++) print rows[r] }'
}

e2e_screen() {
  e2e_capture | e2e_normalised
}

e2e_row() {
  e2e_screen | sed -n "${1}p"
}

e2e_keys() {
  e2e_tmux send-keys -t "$E2E_TARGET" "$@"
}

e2e_type() {
  e2e_tmux send-keys -t "$E2E_TARGET" -l -- "$1"
}

# Polls until the command succeeds; false after the timeout.
e2e_poll() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while ! "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
  return 0
}

e2e_pane_contains() {
  e2e_capture | grep -qF -- "$1"
}

e2e_wait_for() {
  e2e_poll e2e_pane_contains "$1" || e2e_fail "the pane never showed: $1"
}

# Rows are compared right-trimmed, the expected text as well.
e2e_row_is() {
  [ "$(e2e_row "$1")" = "$(printf '%s\n' "$2" | sed 's/[[:space:]]*$//')" ]
}

e2e_wait_for_row() {
  e2e_poll e2e_row_is "$1" "$2" || e2e_fail "row $1 never read: [$2]"
}

# Waits until two captures a quarter of a second apart are the same.
e2e_pane_is_stable() {
  local first second
  first=$(e2e_capture -e)
  sleep 0.25
  second=$(e2e_capture -e)
  [ "$first" = "$second" ]
}

e2e_wait_stable() {
  e2e_poll e2e_pane_is_stable || e2e_fail "the pane never settled"
}

e2e_screen_matches() {
  [ "$(e2e_screen)" = "$(e2e_normalised < "$1")" ]
}

# The whole pane against a screen file (rows right-trimmed, missing rows empty).
e2e_expect_screen() {
  if ! e2e_poll e2e_screen_matches "$1"; then
    echo "--- expected (<) against the pane (>):" >&2
    diff <(e2e_normalised < "$1") <(e2e_screen) >&2
    e2e_fail "the pane is not the screen of $1"
  fi
}

# Row and column of the cursor, counted from 1.
e2e_cursor() {
  e2e_tmux display-message -p -t "$E2E_TARGET" '#{e|+:#{cursor_y},1} #{e|+:#{cursor_x},1}'
}

e2e_cursor_is() {
  [ "$(e2e_cursor)" = "$1 $2" ]
}

e2e_expect_cursor() {
  e2e_poll e2e_cursor_is "$1" "$2" || e2e_fail "the cursor is at $(e2e_cursor), not at $1 $2"
}

e2e_has_ended() {
  [ -f "$E2E_DIR/status" ]
}

# The exit status of the program, once it has ended.
e2e_exit_status() {
  e2e_poll e2e_has_ended || e2e_fail "the program did not end"
  cat "$E2E_DIR/status"
}

e2e_expect_exit() {
  local status
  status=$(e2e_exit_status) || exit 1
  [ "$status" = "$1" ] || e2e_fail "the program ended with status $status, not $1"
}

# After the end: the terminal's modes are those it had before, the normal screen is back with
# the shell's text on it, the cursor is shown and the cursor keys are back in normal mode.
e2e_expect_restored() {
  e2e_poll e2e_has_ended || e2e_fail "the program did not end"
  cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.after" ||
    e2e_fail "terminal modes not restored: $(cat "$E2E_DIR/stty.before") became $(cat "$E2E_DIR/stty.after")"
  e2e_wait_for "E2E: THE PROGRAM HAS ENDED"
  local flags
  flags=$(e2e_tmux display-message -p -t "$E2E_TARGET" \
    'alternate #{alternate_on} cursor #{cursor_flag} keypad #{keypad_cursor_flag}')
  [ "$flags" = "alternate 0 cursor 1 keypad 0" ] || e2e_fail "terminal not restored: $flags"
}

# The parameters of the colour and attribute sequences on a row, one a line (5 blink, 93
# bright yellow, 44 blue background and so on), as tmux reports them.
e2e_row_styles() {
  e2e_capture -e | sed -n "${1}p" | grep -o $'\e\\[[0-9;]*m' | tr -d $'\e[m' | tr ';' '\n' | sort -u
}

e2e_expect_row_styles() {
  local row=$1 style
  shift
  for style in "$@"; do
    e2e_row_styles "$row" | grep -qx -- "$style" ||
      e2e_fail "row $row lacks the style $style (it has: $(e2e_row_styles "$row" | tr '\n' ' '))"
  done
}

# The process id of the program (the child of the wrapper in the pane).
e2e_program_pid() {
  local wrapper
  wrapper=$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{pane_pid}')
  pgrep -P "$wrapper" | head -n 1
}

# Gives the window another size (columns, rows).
e2e_resize() {
  e2e_tmux resize-window -t e2e -x "$1" -y "$2"
}
