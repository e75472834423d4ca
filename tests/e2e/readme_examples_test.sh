# The command examples of README.md run as written on its sample year files (in
# tests/fixtures/readme/home, the reader's home folder), each printing exactly what the README
# shows: see readme_examples.py for how a block is read.
# Usage: bash readme_examples_test.sh <travo> <fixtures>

set -u

here=$(dirname "$(realpath "$0")")
fixtures=$(realpath "$2")

if ! command -v python3 > /dev/null; then
  echo "FAIL: python3 is not installed; ./dev installs it" >&2
  exit 1
fi

exec python3 "$here/readme_examples.py" "$1" "$fixtures/../../README.md" "$fixtures/readme/home"
