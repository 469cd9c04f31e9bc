#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing. Safe to
# run again and again; runs apt-get update once, and only when something is missing.
#   scripts/deps.sh            the packages of every list in scripts/deps/ (but those "on request")
#   scripts/deps.sh LIST...    only those lists (scripts/deps/LIST.txt)
# A list is one or more package names a line; "#" starts a comment.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

lists=()
if (($#)); then
  for l in "$@"; do lists+=("$here/deps/$l.txt"); done
else
  # A list whose first line says "# on request" is installed only when named (scripts/web.sh).
  for f in "$here"/deps/*.txt; do
    head -1 "$f" | grep -q '^# on request' || lists+=("$f")
  done
fi

PACKAGES=()
for f in "${lists[@]}"; do
  [ -f "$f" ] || { echo "deps.sh: no package list $f" >&2; exit 2; }
  while read -r line; do
    line=${line%%#*}
    for p in $line; do PACKAGES+=("$p"); done
  done <"$f"
done

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  # Another install may hold the package lock for a while: wait for it instead of failing.
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
fi
