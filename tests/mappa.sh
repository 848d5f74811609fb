#!/usr/bin/env bash
# Checks that ARCHITECTURE.md cannot drift from the code unnoticed: every path
# it names in backticks exists, every `make TARGET` it names is a target of
# the Makefile, and it names every file of src/ and every top-level folder.
#
#   mappa.sh [ARCHITECTURE.md]
set -euo pipefail
cd "$(dirname "$0")/.."
mappa=${1:-ARCHITECTURE.md}
sbagli=0
sbaglio() {
  echo "mappa: $mappa: $*" >&2
  sbagli=$((sbagli + 1))
}

nomi=$(grep -o '`[^`]*`' "$mappa" | tr -d '`' | sort -u)

# The targets: every name left of the colon of a rule.
obiettivi=$(sed -n 's/^\([A-Za-z0-9_ -]*\):.*/\1/p' Makefile | tr ' ' '\n' | sort -u)

while IFS= read -r nome; do
  case $nome in
    make\ *)
      obiettivo=${nome#make }
      grep -qx -- "$obiettivo" <<< "$obiettivi" || sbaglio "no make target $obiettivo"
      ;;
    *' '* | *'('* | *'['* | *:* | '') ;;
    # What the build makes is not in a clean clone.
    dist/* | build/* | build-*) ;;
    */* | *.cpp | *.h | *.sh | *.cmake | *.md | *.txt | *.in | *.py | *.1)
      [ -e "$nome" ] || sbaglio "no file or folder $nome"
      ;;
  esac
done <<< "$nomi"

for file in src/* $(find . -mindepth 1 -maxdepth 1 -type d ! -name '.git' ! -name 'build*' ! -name 'dist' -printf '%f/\n'); do
  grep -qx -- "$file" <<< "$nomi" || sbaglio "does not name $file"
done

exit $((sbagli > 0))
