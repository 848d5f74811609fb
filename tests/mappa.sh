#!/usr/bin/env bash
# Checks that ARCHITECTURE.md cannot drift from the code unnoticed: every path
# it names in backticks exists, every `make TARGET` it names is a target of
# the Makefile, every identifier it names (a function, a constant, a macro, a
# CMake setting) is still in the code, and it names every file of src/ and
# every top-level folder. Each failure says which name is stale.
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

# The targets: every name left of the colon of a rule, not of a `NAME :=`.
obiettivi=$(sed -n '/^[A-Za-z0-9_ -]*:\($\|[^=]\)/s/:.*//p' Makefile | tr ' ' '\n' | sort -u)

# Where an identifier must still be found, as a whole word.
codice=(src tests exhaustive fuzz bench cmake CMakeLists.txt Makefile packaging .ci web)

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
    # An identifier, `console::parolaMassima` by its last part.
    [A-Za-z_]*)
      if [[ $nome =~ ^[A-Za-z_][A-Za-z0-9_:]*$ ]] && [ ! -e "$nome" ]; then
        grep -rqw --exclude-dir=node_modules -- "${nome##*::}" "${codice[@]}" || sbaglio "names \`$nome\`, which the code no longer has"
      fi
      ;;
  esac
done <<< "$nomi"

for file in src/* $(find . -mindepth 1 -maxdepth 1 -type d ! -name '.git' ! -name 'build*' ! -name 'dist' -printf '%f/\n'); do
  grep -qx -- "$file" <<< "$nomi" || sbaglio "does not name $file"
done

exit $((sbagli > 0))
