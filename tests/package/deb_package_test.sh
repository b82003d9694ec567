#!/usr/bin/env bash
# Builds the Debian package of a build folder with cpack, unpacks it into a
# scratch root (dpkg -x) and checks its control fields, its file list and the
# installed luntram-ladder; lintian, where installed, must report no error.
# Usage: deb_package_test.sh BUILD_DIR WORK_DIR VERSION BUILD_TYPE
set -uo pipefail

build=$1
work=$2
version=$3
build_type=$4
readonly kSkip=77

for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (Debian package dpkg-dev)"; exit $kSkip; }
done

rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

arch=$(dpkg --print-architecture)
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; echo "FAIL: cpack did not build the package" >&2; exit 1; }
deb="$work/out/luntram_${version}_${arch}.deb"
[ -f "$deb" ] || { ls "$work/out" >&2; echo "FAIL: no $(basename "$deb")" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = luntram ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
grep -qE '^[^<>]+ <[^@<> ]+@[^@<> ]+\.[a-z]+>$' <<<"$(field Maintainer)" ||
  fail "Maintainer is not a name and an address: '$(field Maintainer)'"
# The library dependencies as dpkg-shlibdeps computed them.
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libxcb1; do
  sed 's/, /\n/g' <<<"$depends" | awk '{print $1}' | grep -qxF "$library" ||
    fail "Depends lacks $library: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x" >&2; exit 1; }
(cd "$root" && find . -type f -o -type l | sed 's|^\./|/|' | sort) >"$work/files"
readonly kAppId=org.luntram.Luntram
{
  cat <<LIST
/usr/bin/luntram
/usr/bin/luntram-ladder
/usr/share/applications/$kAppId.desktop
/usr/share/bash-completion/completions/luntram-ladder
/usr/share/doc/luntram/LiberationSans-OFL.txt
/usr/share/doc/luntram/changelog.gz
/usr/share/doc/luntram/copyright
/usr/share/fish/vendor_completions.d/luntram-ladder.fish
/usr/share/lintian/overrides/luntram
/usr/share/man/man1/luntram-ladder.1.gz
/usr/share/man/man1/luntram.1.gz
/usr/share/metainfo/$kAppId.metainfo.xml
/usr/share/zsh/vendor-completions/_luntram-ladder
LIST
  for size in 16 24 32 48 64 128 256; do
    echo "/usr/share/icons/hicolor/${size}x${size}/apps/$kAppId.png"
  done
} | sort >"$work/expected"
diff -u "$work/expected" "$work/files" >&2 || fail "the package's files differ from the list above"
for size in 16 24 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$kAppId.png"
  file -b "$icon" | grep -q "PNG image data, $size x $size," ||
    fail "$icon is not a PNG of $size x $size: $(file -b "$icon")"
done
zcat "$root/usr/share/doc/luntram/changelog.gz" | head -n1 | grep -qF "luntram ($version) " ||
  fail "the changelog's first entry is not version $version"

# The installed tree as software centres read it: the metainfo, the desktop
# entry it launches, and that entry's theme icon.
if command -v appstreamcli >/dev/null; then
  appstreamcli validate-tree --no-net --explain "$root" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli validate-tree"; }
  grep -E '^[EW]: ' "$work/appstream.log" >&2 && fail "appstreamcli validate-tree warns"
else
  echo "appstreamcli is not installed (Debian package appstream): not run"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/$kAppId.desktop" >&2 ||
    fail "desktop-file-validate"
else
  echo "desktop-file-validate is not installed (Debian package desktop-file-utils): not run"
fi
grep -q 'License: SIL-OFL-1.1' "$root/usr/share/doc/luntram/copyright" ||
  fail "the copyright file lacks the font's licence"
grep -q 'Reserved Font Name Liberation' "$root/usr/share/doc/luntram/copyright" ||
  fail "the copyright file lacks the font's copyright"
gzip -t "$root/usr/share/doc/luntram/changelog.gz" || fail "changelog.gz is no gzip file"

# The installed command-line program runs and prints the first level.
output=$("$root/usr/bin/luntram-ladder" --lot 0,01 --direction Buy --pips 50 \
  --decimal-separator , 2>&1)
code=$?
[ "$code" -eq 0 ] || fail "installed luntram-ladder: exit code $code: $output"
grep -q '1,30000' <<<"$output" || fail "installed luntram-ladder printed no ladder: $output"

# The installed manual pages are found by man itself, from the scratch root.
for page in luntram luntram-ladder; do
  MANPATH="$root/usr/share/man" MANWIDTH=80 man "$page" 2>&1 | head -n1 |
    grep -qE "^$page\(1\) " || fail "man $page finds no page in the package"
done

if command -v lintian >/dev/null; then
  # Errors and warnings fail the test, and so do the notes on hardening
  # (bindnow, fortify, relro, PIE, stack protector); the rest is shown.
  lintian --tag-display-limit 0 --display-info "$deb" >"$work/lintian.log" 2>&1
  cat "$work/lintian.log"
  grep -qE '^[EW]: ' "$work/lintian.log" && fail "lintian reports errors or warnings"
  # Fortified calls need the optimiser: a Debug build (-O0) has none.
  hardening=$(grep -E '^[A-Z]: .*hardening-' "$work/lintian.log")
  [ "$build_type" = Debug ] && hardening=$(grep -v 'hardening-no-fortify-functions' <<<"$hardening")
  [ -z "$hardening" ] || fail "lintian notes missing hardening: $hardening"
else
  fail "lintian is not installed (Debian package lintian)"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "package $(basename "$deb"): all checks passed"
