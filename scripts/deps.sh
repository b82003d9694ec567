# Sourced by the run and test scripts: installs the Debian packages and
# generates the locales that they need, only when something is missing.

luntram_require_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing Debian packages: ${missing[*]}" >&2
  luntram_as_root apt-get update -q &&
    luntram_as_root env DEBIAN_FRONTEND=noninteractive \
      apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Locales as locale(1) names them, e.g. ru_RU.UTF-8.
luntram_require_locales() {
  local missing=() name listed
  listed=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
  for name in "$@"; do
    local key
    key=$(printf '%s' "$name" | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
    grep -qx "$key" <<<"$listed" || missing+=("$name")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Generating missing locales: ${missing[*]}" >&2
  for name in "${missing[@]}"; do
    luntram_as_root sed -i "s/^# *\(${name//./\\.} \)/\1/" /etc/locale.gen
    grep -q "^${name//./\\.} " /etc/locale.gen ||
      printf '%s UTF-8\n' "$name" | luntram_as_root tee -a /etc/locale.gen >/dev/null
  done
  luntram_as_root locale-gen >/dev/null
}

luntram_as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "Needs root to run: $*" >&2
    return 1
  fi
}

# The number of parallel build jobs: CMAKE_BUILD_PARALLEL_LEVEL when it is
# set (the variable cmake --build itself reads), otherwise one per processor.
luntram_build_jobs() {
  echo "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}

# What every build needs.
LUNTRAM_BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev libxcb1-dev fonts-liberation2
  qt6-translations-l10n scdoc)
# What the Windows cross build and its tests under Wine need.
LUNTRAM_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 nsis
  googletest fonts-wine xvfb xauth xdotool x11-utils imagemagick python3-yaml)
# What the page needs: Emscripten and node for the module and its tests,
# Chromium and its driver under Selenium for the page's tests, fontTools to
# cut the bundled font to the form's characters.
LUNTRAM_WEB_PACKAGES=(emscripten nodejs chromium chromium-driver python3-selenium python3-fonttools
  python3-brotli)

# The npm packages that the folder's package-lock.json pins, into its
# node_modules, exactly as locked (`npm ci`).
luntram_require_npm_packages() {
  command -v npm >/dev/null 2>&1 || luntram_require_packages npm
  (cd "$1" && npm ci --no-audit --no-fund --loglevel=error)
}
