#!/usr/bin/env bash
# Sourced by each check of make package-test (packaging/prova-*.sh): the
# version and machines it is given, a scratch folder, how a failed check is
# told and counted, the tools and release files a check needs, a text as it
# is packed, how an example is found in its text, the README's session that every program
# must print, and the closing count.
#
#   source packaging/prova-comune.sh VERSION MACHINE...
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
versione=$1
shift
macchine=("$@")
prova=packaging/$(basename "$0")
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
sbagli=0
sbaglio() {
  echo "package-test: $*" >&2
  sbagli=$((sbagli + 1))
}

# The tools a check runs, each as TOOL:DEBIAN-PACKAGE: those missing or not
# runnable are named with their package, and the check stops before it
# blames a release file.
servono() {
  local coppia dove mancano=() elenco
  for coppia in "$@"; do
    dove=$(command -v "${coppia%%:*}") && [ -x "$dove" ] ||
      mancano+=("${coppia%%:*} (on Debian: apt-get install ${coppia#*:})")
  done
  [ ${#mancano[@]} -eq 0 ] && return
  printf -v elenco '%s, ' "${mancano[@]}"
  echo "package-test: $prova needs ${elenco%, }" >&2
  exit 1
}

# The release files a check reads: one missing stops it.
presenti() {
  local file
  for file; do
    [ -f "$file" ] || { echo "package-test: $file is missing; run make package" >&2; exit 1; }
  done
}

versionato() { # TEXT: as it is packed, naming the release's files with the version.
  sed "s/@PROJECT_VERSION@/$versione/g" "$1"
}

esempio() { # TEXT COMMAND [NAME]: the command stands in the text, verbatim.
  grep -qF -- "$2" "$1" || sbaglio "${3:-$1} no longer shows the example $2"
}

# The session the README shows, byte for byte: its indented block, without the
# indent, and without the line end after the last prompt.
awk '/prints, byte for byte/ { dentro = 1; next }
     dentro && /^At a terminal/ { exit }
     dentro && (/^    / || /^$/) { print substr($0, 5) }' README.md |
  sed -e '1{/^$/d}' | sed -e '${/^$/d}' | head -c -1 > "$cartella/sessione"
[ -s "$cartella/sessione" ] || sbaglio "no example session found in README.md"
sed 's/$/\r/' "$cartella/sessione" | head -c -1 > "$cartella/sessione-crlf"

fine() {
  if [ "$sbagli" -gt 0 ]; then
    echo "package-test: $prova: $sbagli check(s) failed" >&2
    exit 1
  fi
  echo "package-test: $prova: all checks passed"
}
