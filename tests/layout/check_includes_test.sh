#!/usr/bin/env bash
# The include check itself: the tree and the architecture document as they stand pass; in a
# copy of them, an upward include, a curses header in any folder (or owned by one), term.h
# outside terminfo's and a layer table that has lost a row are each caught and named (by file
# and line where there is one).
# Usage: bash check_includes_test.sh <src> <docs/ARCHITECTURE.md>
set -euo pipefail
check=$(dirname "$0")/check_includes.py
src=$1
architecture=$2

python3 "$check" "$src" --architecture "$architecture"

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT

# expect_refusal WHAT EXPECTED: the check of the copy fails with status 1 and says EXPECTED.
expect_refusal() {
  local what=$1 expected=$2 status=0 output
  output=$(python3 "$check" "$copy/src" --architecture "$copy/ARCHITECTURE.md" 2>&1) || status=$?
  if [ "$status" -ne 1 ]; then
    echo "$what was not refused (status $status)" >&2
    exit 1
  fi
  if ! grep -qF "$expected" <<<"$output"; then
    echo "the refusal of $what does not say '$expected'; it said:" >&2
    echo "$output" >&2
    exit 1
  fi
  echo "$what refused: $output"
}

fresh_copy() {
  rm -rf "${copy:?}"/*
  cp -r "$src" "$copy/src"
  cp "$architecture" "$copy/ARCHITECTURE.md"
}

fresh_copy
line=$(($(wc -l <"$copy/src/base/upper_case.hpp") + 1))
echo '#include "shell/start_up.hpp"' >>"$copy/src/base/upper_case.hpp"
expect_refusal "an upward include" "base/upper_case.hpp:$line: base/ may not include shell/"

fresh_copy
line=$(($(wc -l <"$copy/src/base/upper_case.cpp") + 1))
echo '#include <curses.h>' >>"$copy/src/base/upper_case.cpp"
expect_refusal "<curses.h> in base/" "base/upper_case.cpp:$line: no folder may include <curses.h>"

# No curses header anywhere, not even in the folder that drives the terminal.
for header in ncurses.h curses.h ncursesw/curses.h; do
  fresh_copy
  line=$(($(wc -l <"$copy/src/terminal/tty_terminal.cpp") + 1))
  echo "#include <$header>" >>"$copy/src/terminal/tty_terminal.cpp"
  expect_refusal "<$header> in terminal/" \
    "terminal/tty_terminal.cpp:$line: no folder may include <$header>"
done

# Nor may layers.txt give one to a folder.
fresh_copy
sed -i 's/^\(terminal *|[^|]*|\).*$/\1 curses.h/' "$copy/src/layers.txt"
expect_refusal "a curses header owned in layers.txt" "terminal owns <curses.h>, which no folder may include"

fresh_copy
echo '#include <fontconfig/fontconfig.h>' >>"$copy/src/files/pc_path.cpp"
expect_refusal "fontconfig in files/" "only printer/ may include <fontconfig/fontconfig.h>"

fresh_copy
grep -v '^| `register/`' "$architecture" >"$copy/ARCHITECTURE.md"
expect_refusal "a layer table without register/" "ARCHITECTURE.md: the layer table lists"

fresh_copy
line=$(($(wc -l <"$copy/src/terminal/tty_terminal.cpp") + 1))
echo '#include <term.h>' >>"$copy/src/terminal/tty_terminal.cpp"
expect_refusal "<term.h> in terminal/" "terminal/tty_terminal.cpp:$line: only terminfo/ may include <term.h>"
