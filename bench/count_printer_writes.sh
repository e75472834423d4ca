#!/usr/bin/env bash
# The system calls on the printer file while the built program, as a whole process, prints the
# three reports (R, P and RP) of printer_bench's year of 90 transactions, counted by strace:
# the year saved into a fresh folder by printer_bench, the program run with its keys from a
# file (so on the stream terminal), only the calls on the printer file counted (strace -P).
# TRAVO_BENCH_PROGRAM names another build of the program to count instead.
# Usage: bash bench/count_printer_writes.sh [build folder] [sold]   (build/default, 45)
set -euo pipefail
build=${1:-build/default}
sold=${2:-45}
program=${TRAVO_BENCH_PROGRAM:-$build/travo}
folder=$(realpath "$(mktemp -d "${TRAVO_BENCH_DIR:-$build}/travo-print-XXXXXX")")
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/C"
"$build/bench/printer_bench" --write-year-file-in="$folder/C" "$sold"
printf '\nC:\nN\n1989\n\n\n\n\nP\nR\nP\nP\nP\nRP\nL\n' > "$folder/KEYS"
TRAVO_DRIVE_C="$folder/C" TRAVO_PRINTER="$folder/LPT1.PRN" \
  strace -f -c -P "$folder/LPT1.PRN" "$program" < "$folder/KEYS" > /dev/null
echo "$(wc -c < "$folder/LPT1.PRN") bytes printed by $program"
