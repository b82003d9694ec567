#!/usr/bin/env bash
# Puts the static site together: the page's files, the built module, the
# font cut to the form's characters and the icons.
# Usage: web/assemble_site.sh <module folder> <site folder>
# The service worker's cache takes its name from the files' contents
# (web/release_worker.sh), not from a version number.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
module_dir=$1
out=$2

rm -rf "$out"
mkdir -p "$out/fonts" "$out/icons"
cp "$source_dir"/web/site/{index.html,page.js,risk.js,luntram.css,manifest.webmanifest} "$out/"
cp "$module_dir/luntram.js" "$module_dir/luntram.wasm" "$out/"

# The form's characters only: ASCII, the Cyrillic alphabet, the no-break and
# narrow no-break spaces and the apostrophe of separators, the numero sign
# and the ellipsis of a shortened quote.
/usr/bin/python3 -m fontTools.subset /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf \
  --unicodes="U+0020-007E,U+00A0,U+0401,U+0410-044F,U+0451,U+2019,U+2026,U+202F,U+2116" \
  --flavor=woff2 --layout-features=kern --output-file="$out/fonts/LiberationSans-Regular.woff2"
cp "$source_dir/assets/fonts/OFL.txt" "$out/fonts/"

# The program icon's pixels, each a square block of 3 or 8: the picture
# stays sharp.
for size in 192 512; do
  convert "$source_dir/assets/icons/luntram-64.png" -filter point -resize "${size}x${size}" \
    -strip "$out/icons/luntram-$size.png"
done

# Last, once every file is in place: the service worker with their sums.
"$source_dir/web/release_worker.sh" "$out"
