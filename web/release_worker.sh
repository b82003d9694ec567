#!/usr/bin/env bash
# Writes the site's service worker, sw.js, from web/site/sw.js: every file of
# the release with the SHA-256 of its contents, and the cache's name made of
# them all. Run when every other file of the site is in place.
# Usage: web/release_worker.sh <site folder>
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
site=$1
# What the page needs offline; './' is the page itself.
files=(index.html page.js risk.js luntram.js luntram.wasm luntram.css fonts/LiberationSans-Regular.woff2
  manifest.webmanifest icons/luntram-192.png icons/luntram-512.png)

sums=""
entries="{"
for file in "${files[@]}"; do
  sum=$(sha256sum "$site/$file" | cut -d' ' -f1)
  sums+="$sum $file"$'\n'
  entries+="'$file': '$sum', "
  [ "$file" = index.html ] && entries+="'./': '$sum', "
done
entries="${entries%, }}"
release=$(printf '%s' "$sums" | sha256sum | cut -c1-16)
sed -e "s|@LUNTRAM_RELEASE@|$release|" -e "s|@LUNTRAM_FILES@|$entries|" \
  "$source_dir/web/site/sw.js" >"$site/sw.js"
