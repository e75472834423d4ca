# The set-up script ./dev, on a copy of it, with the tools it calls stood in for:
# - run by a user other than root on a machine without sudo, with packages missing: one line that
#   says what to do (run as root, or the apt-get install line of exactly the missing packages
#   that the command needs: `run` none of the test tools), and status 1, nothing else done;
# - `./dev run` with every package there: the program is started in ~/travo, made with its
#   folder shares, and nothing is written beside the script.
# Usage: bash dev_script_test.sh <travo> <fixtures>

set -u
source "$(dirname "$0")/skip.sh"

source_dir=$(dirname "$(dirname "$(realpath "$2")")")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

pass() {
  echo "PASS: $*"
}

command -v setpriv >/dev/null || [ "$(id -u)" -ne 0 ] ||
  e2e_skip "setpriv (util-linux) is needed to run ./dev as another user than root"

work=$(mktemp -d "${TMPDIR:-/tmp}/travo-dev.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/checkout" "$work/bin" "$work/home"
cp "$source_dir/dev" "$work/checkout/dev"

# The commands ./dev may call, and no sudo among them. dpkg-query answers as $DPKG_ANSWER says;
# cmake does nothing; the program, when started, tells where it was started.
for tool in bash dirname grep id mkdir; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
cat > "$work/bin/dpkg-query" <<'SH'
#!/bin/bash
[ "$DPKG_ANSWER" = installed ] && printf 'install ok installed'
SH
printf '#!/bin/bash\n' > "$work/bin/cmake"
printf '#!/bin/bash\necho "started in $PWD"\n' > "$work/bin/program"
chmod 755 "$work/bin/"*
mkdir -p "$work/checkout/build/program"
ln -s "$work/bin/program" "$work/checkout/build/program/travo"
chown -R 65534:65534 "$work/home" 2>/dev/null

# ./dev as a user who is not root: nobody, when the test itself is root.
as_user() {
  local answer=$1
  shift
  local who=()
  [ "$(id -u)" -eq 0 ] && who=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  "${who[@]}" env -i PATH="$work/bin" HOME="$work/home" DPKG_ANSWER="$answer" \
    "$work/bin/bash" "$work/checkout/dev" "$@" > "$work/out" 2> "$work/err"
}

run_packages="g++ cmake ninja-build pkgconf libncurses-dev libcli11-dev nlohmann-json3-dev \
libcairo2-dev libfontconfig-dev fonts-dejavu-core ncurses-term"
test_packages="libgtest-dev libbenchmark-dev tmux valgrind locales poppler-utils strace groff-base \
python3 dpkg-dev lintian mtools"
declare -A needed=(
  [run]="$run_packages"
  [test]="$run_packages $test_packages"
)
for command in run test; do
  as_user missing "$command"
  status=$?
  told="./dev: packages are missing and there is no sudo: run ./dev as root, or have root run \
apt-get install ${needed[$command]}"
  [ "$status" = 1 ] || fail "./dev $command without root or sudo: status $status, not 1"
  [ "$(cat "$work/err")" = "$told" ] ||
    fail "./dev $command without root or sudo said [$(cat "$work/err")], not [$told]"
  [ ! -s "$work/out" ] || fail "./dev $command without root or sudo went on: $(cat "$work/out")"
done
pass "./dev without root and without sudo: one line naming apt-get install of what is missing, status 1"

before=$(ls -A "$work/checkout")
as_user installed run || fail "./dev run with everything installed: status $?: $(cat "$work/err")"
[ "$(cat "$work/out")" = "started in $work/home/travo" ] ||
  fail "./dev run did not start the program in ~/travo: [$(cat "$work/out")]"
[ -d "$work/home/travo/shares" ] || fail "./dev run did not make ~/travo/shares"
grep -qF "answer c:\\shares for the year files in $work/home/travo/shares" "$work/err" ||
  fail "./dev run does not say where the program is started: [$(cat "$work/err")]"
[ "$(ls -A "$work/checkout")" = "$before" ] || fail "./dev run wrote in the checkout"
pass "./dev run starts the program in ~/travo, made with its folder shares, outside the checkout"
