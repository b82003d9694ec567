#!/usr/bin/env python3
"""The winget manifests written for the built installer, read as YAML and
checked against the fields that winget's manifest schema (1.6.0) requires of
each manifest type, their forms and limits, and against the installer
itself: its SHA-256, the project's version, the silent switch and the
uninstall entry's key that the installer writes.

usage: winget_manifest_test.py WINGET_DIR SETUP_EXE VERSION COMMON_NSH
"""
import hashlib
import pathlib
import re
import sys

import yaml

IDENTIFIER = re.compile(r'^[^.\s\\/:*?"<>|\x01-\x1f]{1,32}(\.[^.\s\\/:*?"<>|\x01-\x1f]{1,32}){1,7}$')
LOCALE = re.compile(r'^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*$')
SHA256 = re.compile(r'^[A-Fa-f0-9]{64}$')
REQUIRED = {
    'version': ['PackageIdentifier', 'PackageVersion', 'DefaultLocale', 'ManifestType',
                'ManifestVersion'],
    'installer': ['PackageIdentifier', 'PackageVersion', 'Installers', 'ManifestType',
                  'ManifestVersion'],
    'defaultLocale': ['PackageIdentifier', 'PackageVersion', 'PackageLocale', 'Publisher',
                      'PackageName', 'License', 'ShortDescription', 'ManifestType',
                      'ManifestVersion'],
    'locale': ['PackageIdentifier', 'PackageVersion', 'PackageLocale', 'ManifestType',
               'ManifestVersion'],
}
# Text fields and their lengths.
LENGTHS = {'Publisher': (2, 256), 'PackageName': (2, 256), 'License': (3, 512),
           'ShortDescription': (3, 256), 'Description': (3, 10000), 'Copyright': (3, 512),
           'Moniker': (1, 40)}
ARCHITECTURES = {'x86', 'x64', 'arm', 'arm64', 'neutral'}
INSTALLER_TYPES = {'msix', 'msi', 'appx', 'exe', 'zip', 'inno', 'nullsoft', 'wix', 'burn',
                   'pwa', 'portable'}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def main():
    winget_dir, setup, version, common_nsh = sys.argv[1:5]
    manifests = {}
    for path in sorted(pathlib.Path(winget_dir).glob('*.yaml')):
        with open(path, encoding='utf-8') as stream:
            manifests[path.name] = yaml.safe_load(stream)
    check(len(manifests) >= 3, f'expected the version, installer and default locale manifests, '
          f'found {sorted(manifests)}')
    by_type = {}
    identifiers = set()
    for name, manifest in manifests.items():
        check(isinstance(manifest, dict), f'{name}: not a mapping')
        if not isinstance(manifest, dict):
            continue
        kind = manifest.get('ManifestType')
        check(kind in REQUIRED, f'{name}: ManifestType {kind!r}')
        by_type.setdefault(kind, []).append(manifest)
        for field in REQUIRED.get(kind, []):
            check(manifest.get(field) not in (None, '', []), f'{name}: no {field}')
        identifier = str(manifest.get('PackageIdentifier', ''))
        identifiers.add(identifier)
        check(IDENTIFIER.match(identifier), f'{name}: PackageIdentifier {identifier!r}')
        check(name.startswith(identifier + '.'), f'{name}: not named after {identifier}')
        check(str(manifest.get('PackageVersion')) == version,
              f'{name}: PackageVersion {manifest.get("PackageVersion")!r}, not {version}')
        check(str(manifest.get('ManifestVersion')) == '1.6.0',
              f'{name}: ManifestVersion {manifest.get("ManifestVersion")!r}')
        if 'PackageLocale' in manifest:
            check(LOCALE.match(str(manifest['PackageLocale'])),
                  f'{name}: PackageLocale {manifest["PackageLocale"]!r}')
        for field, (low, high) in LENGTHS.items():
            if field in manifest:
                check(low <= len(str(manifest[field])) <= high,
                      f'{name}: {field} of {len(str(manifest[field]))} characters')
        for tag in manifest.get('Tags', []):
            check(1 <= len(tag) <= 40 and ' ' not in tag, f'{name}: tag {tag!r}')
    check(len(identifiers) == 1, f'the manifests name several packages: {identifiers}')
    for kind in ('version', 'installer', 'defaultLocale'):
        check(len(by_type.get(kind, [])) == 1, f'{len(by_type.get(kind, []))} {kind} manifests')
    if failures:
        return

    default_locale = by_type['version'][0]['DefaultLocale']
    check(by_type['defaultLocale'][0]['PackageLocale'] == default_locale,
          f'the default locale manifest is not for {default_locale}')

    # The installer manifest against the installer that was built.
    installer_manifest = by_type['installer'][0]
    digest = hashlib.sha256(pathlib.Path(setup).read_bytes()).hexdigest().upper()
    product = re.search(r'^!define PRODUCT "([^"]+)"', pathlib.Path(common_nsh).read_text(),
                        re.M).group(1)
    check(installer_manifest.get('InstallerSwitches', {}).get('Silent') == '/S',
          'the silent switch is not NSIS\'s /S')
    check(installer_manifest.get('ProductCode') == product,
          f'ProductCode {installer_manifest.get("ProductCode")!r}, not the uninstall key {product}')
    for entry in installer_manifest.get('AppsAndFeaturesEntries', []):
        check(str(entry.get('DisplayVersion')) == version,
              f'AppsAndFeaturesEntries: DisplayVersion {entry.get("DisplayVersion")!r}')
    for installer in installer_manifest['Installers']:
        check(installer.get('Architecture') in ARCHITECTURES,
              f'Architecture {installer.get("Architecture")!r}')
        kind = installer.get('InstallerType', installer_manifest.get('InstallerType'))
        check(kind == 'nullsoft' and kind in INSTALLER_TYPES, f'InstallerType {kind!r}')
        url = str(installer.get('InstallerUrl', ''))
        check(re.match(r'^https://[^\s]+$', url) and len(url) <= 2048, f'InstallerUrl {url!r}')
        check(url.endswith('/' + pathlib.Path(setup).name), f'InstallerUrl {url!r} is not {setup}')
        sha = str(installer.get('InstallerSha256', ''))
        check(SHA256.match(sha), f'InstallerSha256 {sha!r}')
        check(sha.upper() == digest, f'InstallerSha256 {sha} is not the built installer\'s {digest}')


if __name__ == '__main__':
    main()
    for failure in failures:
        print('FAIL:', failure, file=sys.stderr)
    if failures:
        sys.exit(1)
    print('winget manifests: every required field present and matching the installer')
