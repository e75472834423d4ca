# The Debian package, built by cpack from the build directory as `--target package` builds it:
# lintian finds no error and no warning in it; its manual page renders without a warning at 80,
# 120 and 160 columns; every relative link of the guides it installs resolves where they
# are installed; its manual page and change log are gzip-compressed, the change log's version
# being the package's; it depends on the libraries dpkg-shlibdeps names for the program and its
# PDF module, besides the font; it suggests man-db and cups-client and recommends ncurses-term;
# and it has no maintainer scripts, as nothing needs doing when it is installed or removed.
# Usage: bash package_test.sh <travo> <fixtures>

set -u
source "$(dirname "$0")/skip.sh"

travo=$(realpath "$1")
build=$(dirname "$travo")
source_dir=$(dirname "$(dirname "$(realpath "$2")")")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

pass() {
  echo "PASS: $*"
}

[ -f "$build/CPackConfig.cmake" ] || fail "$build is not the build directory of $travo"
grep -q '^TRAVO_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt" &&
  e2e_skip "a sanitized build is not packaged"
e2e_need_tool lintian lintian
e2e_need_tool dpkg-shlibdeps dpkg-dev

work=$(mktemp -d "${TMPDIR:-/tmp}/travo-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

log=$(cpack --config "$build/CPackConfig.cmake" -B "$work/out" 2>&1) || fail "cpack failed: $log"
debs=("$work"/out/travo_*.deb)
if [ ${#debs[@]} != 1 ] || [ ! -f "${debs[0]}" ]; then
  fail "cpack made no single travo_*.deb: $log"
fi
deb=${debs[0]}

lintian_output=$(lintian --pedantic --display-info "$deb" 2>&1)
lintian_status=$?
echo "$lintian_output"
if grep -q '^[EW]: ' <<<"$lintian_output"; then
  fail "lintian found errors or warnings in $(basename "$deb")"
fi
[ "$lintian_status" = 0 ] || fail "lintian ended with status $lintian_status"
pass "lintian finds no error and no warning in $(basename "$deb")"

tree="$work/tree"
dpkg-deb -x "$deb" "$tree" || fail "dpkg-deb cannot unpack $deb"
doc="$tree/usr/share/doc/travo"

# The manual page as man shows it on a terminal of 80, 120 and 160 columns (lintian looks at
# 120 alone), by the command lintian uses, in the environment it clears: not one warning.
e2e_need_tool man man-db
for width in 80 120 160; do
  warnings=$(env -i PATH="$PATH" LC_ALL=C.UTF-8 MANWIDTH=$width \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$tree/usr/share/man/man1/travo.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the manual page at $width columns: $warnings"
done
pass "the manual page renders without a warning at 80, 120 and 160 columns"

# Checks each relative link of a Markdown file against the files beside it; prints how many.
check_links() {
  local guide=$1 target checked=0
  while IFS= read -r target; do
    target=${target%%#*}
    case $target in "" | *://* | mailto:*) continue ;; esac
    [ -e "$(dirname "$guide")/$target" ] ||
      fail "${guide#"$tree"} links $target, which the package does not install beside it"
    checked=$((checked + 1))
  done < <(grep -o '](\([^)]*\))' "$guide" | sed 's/^](\(.*\))$/\1/')
  echo "$checked"
}
[ -f "$doc/README.md" ] || fail "no usr/share/doc/travo/README.md"
readme_links=$(check_links "$doc/README.md") || exit 1
[ "$readme_links" -ge 3 ] || fail "only $readme_links links of the installed README were checked"
while IFS= read -r guide; do
  check_links "$guide" > /dev/null || exit 1
done < <(find "$doc" -name '*.md')
pass "the $readme_links links of the installed README, and those of the guides beside it, resolve"

[ -f "$tree/usr/share/man/man1/travo.1" ] && fail "the manual page is installed uncompressed"
gzip -dc "$tree/usr/share/man/man1/travo.1.gz" | cmp -s - "$source_dir/docs/travo.1" ||
  fail "usr/share/man/man1/travo.1.gz is not docs/travo.1 compressed"
gzip -dc "$doc/changelog.gz" > "$work/changelog" || fail "no gzip-compressed change log"
logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version) ||
  fail "the change log does not parse"
version=$(dpkg-deb -f "$deb" Version)
[ "$logged" = "$version" ] ||
  fail "the change log's latest version is $logged, the package's $version"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
  "$doc/copyright" || fail "usr/share/doc/travo/copyright is not in the machine-readable format"
pass "the manual page and the change log (version $version) are compressed; the copyright is there"

# What dpkg-shlibdeps says the unpacked program and module need, asked afresh in the unpacked
# tree made a package tree (its DEBIAN folder) beside a debian/control naming the package.
mkdir -p "$work/debian" "$tree/DEBIAN" &&
  printf 'Source: travo\n\nPackage: travo\nArchitecture: any\n' > "$work/debian/control"
libraries=$(cd "$work" &&
  dpkg-shlibdeps -O -e"$tree/usr/bin/travo" -e"$tree/usr/lib/travo/travo-pdf.so" |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$libraries" ] || fail "dpkg-shlibdeps names no libraries for the unpacked program"
depends=$(dpkg-deb -f "$deb" Depends)
[ "$depends" = "fonts-dejavu-core, $libraries" ] ||
  fail "Depends is [$depends], not fonts-dejavu-core and dpkg-shlibdeps's [$libraries]"
pass "Depends: fonts-dejavu-core and what dpkg-shlibdeps names: $libraries"

relations=(
  "Suggests|cups-client"
  "Suggests|man-db"
  "Recommends|ncurses-term"
)
for relation in "${relations[@]}"; do
  field=${relation%%|*}
  package=${relation#*|}
  value=$(dpkg-deb -f "$deb" "$field")
  grep -qE "(^|, )$package(,|$| )" <<<"$value" || fail "$field [$value] does not name $package"
done
pass "it suggests cups-client and man-db and recommends ncurses-term"

dpkg-deb -e "$deb" "$work/control" || fail "dpkg-deb cannot unpack the control archive"
control_files=$(cd "$work/control" && ls)
[ "$control_files" = "$(printf 'control\nmd5sums')" ] ||
  fail "the control archive holds [$(tr '\n' ' ' <<<"$control_files")], not only control, md5sums"
pass "no maintainer scripts"
