#!/usr/bin/env bash
# The include check itself: the tree as it stands passes, and an upward include or a library
# header out of its folder planted in a copy of it is caught and named by file and line.
set -euo pipefail
check=$(dirname "$0")/check_includes.py
src=$1

python3 "$check" "$src"

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -r "$src"/. "$copy"
line=$(( $(wc -l < "$copy/base/upper_case.hpp") + 1 ))
echo '#include "shell/start_up.hpp"' >> "$copy/base/upper_case.hpp"
status=0
output=$(python3 "$check" "$copy" 2>&1) || status=$?
if [ "$status" -ne 1 ]; then
  echo "a planted upward include was not refused (status $status)" >&2
  exit 1
fi
expected="base/upper_case.hpp:$line: base/ may not include shell/"
if ! grep -qF "$expected" <<<"$output"; then
  echo "the refusal does not name the file and line; it said:" >&2
  echo "$output" >&2
  exit 1
fi
echo "planted include refused: $output"

# curses.h is the terminal's alone, as term.h is terminfo's.
cp -r "$src"/. "$copy"
line=$(( $(wc -l < "$copy/console/console.cpp") + 1 ))
echo '#include <curses.h>' >> "$copy/console/console.cpp"
status=0
output=$(python3 "$check" "$copy" 2>&1) || status=$?
expected="console/console.cpp:$line: only terminal/ may include <curses.h>"
if [ "$status" -ne 1 ] || ! grep -qF "$expected" <<<"$output"; then
  echo "a planted curses.h outside terminal/ was not refused (status $status):" >&2
  echo "$output" >&2
  exit 1
fi
echo "planted library include refused: $output"
