#!/bin/bash
# install_deps.sh -- installs the Debian packages listed in tools/debian_packages.txt that are missing
#
# Runs apt-get only when something is missing (and "apt-get update" only then).
# A package that an installed one provides is not missing.
# Needs root, or sudo.
set -euo pipefail

list=$(dirname "$0")/debian_packages.txt
packages=$(sed -e 's/#.*//' "$list" | tr -s ' \t' '\n' | grep -v '^$')

# What the installed packages provide counts as installed too: a nodejs
# built elsewhere than Debian provides npm, which Debian packages apart (and
# which would conflict with it).
provided=$(dpkg-query -W -f='${db:Status-Status}|${Provides}\n' 2>/dev/null | sed -n 's/^installed|//p' |
    tr ',' '\n' | sed -e 's/(.*//' -e 's/ //g' | sort -u)
missing=()
for package in $packages; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" == installed ] || grep -qxF "$package" <<<"$provided" || missing+=("$package")
done

if [ "${#missing[@]}" -eq 0 ]; then
    echo "install_deps: all $(echo "$packages" | wc -l) packages are installed"
    exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "install_deps: run as root to install: ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
fi
echo "install_deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
