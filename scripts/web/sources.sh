#!/usr/bin/env bash
# Fetches Debian source packages into a folder, through a private apt configuration.
#   scripts/web/sources.sh DEST PACKAGE...
# The machine's own apt sources are left as they are: the deb-src lines are derived, at run
# time, from the machine's enabled deb lines (one-line .list files and deb822 .sources files),
# and apt reads them from a sources list and a lists folder of our own under DEST/apt.
set -euo pipefail
dest="$1"; shift
apt_dir="$dest/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/parts"
list="$apt_dir/sources.list"
: >"$list.new"

# One-line format: "deb [options] URI SUITE COMPONENT..."
one_line() {
  local f="$1"
  [ -f "$f" ] || return 0
  grep -E '^[[:space:]]*deb[[:space:]]' "$f" | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' >>"$list.new" || true
}
# deb822 format: stanzas of Types/URIs/Suites/Components/Signed-By, blank-line separated.
deb822() {
  local f="$1"
  [ -f "$f" ] || return 0
  awk '
    function flush() {
      if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled != "no" && uris != "") {
        n = split(uris, u, /[ \t]+/); m = split(suites, s, /[ \t]+/)
        opt = (signed != "") ? "[signed-by=" signed "] " : ""
        for (i = 1; i <= n; i++) if (u[i] != "") for (j = 1; j <= m; j++) if (s[j] != "")
          print "deb-src " opt u[i] " " s[j] " " comps
      }
      types = uris = suites = comps = signed = enabled = ""
    }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    {
      key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^[ \t]+/, "")
      if (key == "types") types = $0
      else if (key == "uris") uris = $0
      else if (key == "suites") suites = $0
      else if (key == "components") comps = $0
      else if (key == "signed-by") signed = $0
      else if (key == "enabled") enabled = tolower($0)
    }
    END { flush() }' "$f" >>"$list.new"
}

one_line /etc/apt/sources.list
for f in /etc/apt/sources.list.d/*.list; do one_line "$f"; done
for f in /etc/apt/sources.list.d/*.sources; do deb822 "$f"; done
[ -s "$list.new" ] || { echo "web: no enabled deb lines in this machine's apt sources to derive deb-src lines from" >&2; exit 1; }
mv "$list.new" "$list"

apt_opts=(-o "Dir::Etc::SourceList=$list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
          -o "DPkg::Lock::Timeout=900")
# Only the source indexes are fetched; no binary list of the machine is touched.
apt-get "${apt_opts[@]}" -o "APT::Get::List-Cleanup=0" update -qq
cd "$dest"
for p in "$@"; do
  apt-get "${apt_opts[@]}" source --only-source -q "$p"
done
