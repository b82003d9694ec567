#!/usr/bin/env bash
# LICENSE and the Debian package's copyright file state the same licences:
# the licence of the files as a whole, and the built-in font's with its
# copyright lines.
# Usage: licence_test.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1
copyright=packaging/debian/copyright.in
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# The licence of "Files: *", the paragraph's License field.
whole=$(awk '/^Files: \*$/ { inside = 1 } inside && /^License: / { sub(/^License: /, ""); print; exit }' "$copyright")
[ -n "$whole" ] || fail "$copyright has no licence for Files: *"
grep -qx "License: $whole" LICENSE || fail "LICENSE does not state 'License: $whole' as $copyright does"
holder=$(awk '/^Files: \*$/ { inside = 1 } inside && /^Copyright: / { sub(/^Copyright: /, ""); print; exit }' "$copyright")
grep -qF "Copyright $holder" LICENSE || fail "LICENSE lacks the copyright '$holder'"
grep -q 'SIL-OFL-1.1' "$copyright" && ! grep -q 'SIL Open Font License 1.1' LICENSE &&
  fail "LICENSE does not name the font's SIL Open Font License 1.1"
while IFS= read -r line; do
  grep -qF "$line" LICENSE || fail "LICENSE lacks the font's copyright line: $line"
done < <(grep -oE '(Digitized data copyright|Copyright \(c\) 2012).*' "$copyright")
[ -f assets/fonts/OFL.txt ] || fail "assets/fonts/OFL.txt, which LICENSE names, is missing"
[ "$failures" -eq 0 ] || exit 1
echo "LICENSE states the licences of $copyright: $whole and SIL-OFL-1.1"
