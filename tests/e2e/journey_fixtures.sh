#!/usr/bin/env bash
# The journey's fixtures are what the model makes of the journey: journey_model.py writes them
# anew into a temporary folder, and every file there must stand byte for byte in
# fixtures/journey, with nothing in fixtures/journey that the model does not write.
# Usage: bash journey_fixtures.sh <fixtures/journey>
set -euo pipefail
model="$(dirname "$0")/journey_model.py"
fixtures=$1
made=$(mktemp -d "${TMPDIR:-/tmp}/travo-journey-XXXXXX")
trap 'rm -rf "$made"' EXIT
python3 "$model" "$made" >/dev/null
if ! diff -r "$made" "$fixtures"; then
  echo "the journey fixtures are not what $model writes (to write them anew:" \
       "python3 tests/e2e/journey_model.py tests/fixtures/journey)" >&2
  exit 1
fi
