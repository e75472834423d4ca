#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the "fuzz" preset) and runs each one for a bounded
# time from its seed corpus. Fails on any finding: a crash, a sanitizer report, a leak, a
# timeout, a temporary directory left behind or a file written where no drive points.
#
#   ci/fuzz.sh                      every target, 60 seconds each
#   TRAVO_FUZZ_SECONDS=10 ci/fuzz.sh session_fuzzer
#   TRAVO_FUZZ_BUILD_DIR=build-x    build somewhere other than build/fuzz
#
# The inputs found are kept in $TRAVO_FUZZ_WORK (default build/fuzz-work): corpus/<target>
# grows from run to run, artifacts/ holds whatever made a target fail.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=${TRAVO_FUZZ_SECONDS:-60}
build_dir=${TRAVO_FUZZ_BUILD_DIR:-$root/build/fuzz}
work=${TRAVO_FUZZ_WORK:-$root/build/fuzz-work}
jobs=${TRAVO_FUZZ_BUILD_JOBS:-2}
# The session targets make and remove a directory for every input: on tmpfs when there is one.
scratch=${TRAVO_FUZZ_TMP:-}
if [ -z "$scratch" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch=/dev/shm; fi
scratch=${scratch:-$work}

cmake --preset fuzz -B "$build_dir" >/dev/null

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in fuzz/*_fuzzer.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
cmake --build "$build_dir" -j "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
for target in "${targets[@]}"; do
  corpus=$work/corpus/$target
  artifacts=$work/artifacts/$target
  sandbox=$work/sandbox/$target
  rm -rf "$artifacts" "$sandbox"
  mkdir -p "$corpus" "$artifacts" "$sandbox/cwd" "$scratch"
  tmp=$(mktemp -d "$scratch/travo-fuzz-$target.XXXXXX")
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$artifacts/")
  [ -f "fuzz/$target.dict" ] && options+=(-dict="$root/fuzz/$target.dict")
  echo "== $target: $seconds s" >&2
  status=0
  # A working directory and a TMPDIR of its own: the program's files must all land in the
  # temporary drives, and those must be gone after every input.
  (cd "$sandbox/cwd" && TMPDIR="$tmp" "$build_dir/fuzz/$target" "${options[@]}" \
     "$corpus" "$root/fuzz/corpus/$target") || status=$?
  if [ "$status" -ne 0 ]; then
    echo "!! $target failed with status $status; inputs kept in $artifacts" >&2
    failed+=("$target")
  elif [ -n "$(find "$sandbox/cwd" "$tmp" -mindepth 1 -print -quit)" ]; then
    echo "!! $target left files behind:" >&2
    find "$sandbox/cwd" "$tmp" -mindepth 1 | head -20 >&2
    failed+=("$target")
  fi
  rm -rf "$tmp"
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found problems in: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing: no findings in ${targets[*]} ($seconds s each)" >&2
