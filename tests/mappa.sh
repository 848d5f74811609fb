#!/usr/bin/env bash
# Checks that ARCHITECTURE.md cannot drift from the code unnoticed: every path
# it names in backticks exists, every `make TARGET` it names is a target of
# the Makefile, every identifier it names (a function, a constant, a macro, a
# CMake setting) is still in the code, and it names every file of src/ and
# every top-level folder that the tree holds. Each failure says which name is stale.
#
# That ARCHITECTURE.md stays a map, read in ten minutes: at most 2,200
# words, as wc -w counts them, and no line of more than 400 characters.
# Each failure gives the count, or the line and its length.
#
# And that each make target a person runs is described once. The Makefile
# says it in one line, `# make TARGET: what it is`, with its detail in the
# comment lines below; README.md's map repeats that line word for word
# (`- \`make TARGET\`: what it is`, or `make TARGET  # what it is` in a
# block) and names the target nowhere else; and neither README.md nor
# ARCHITECTURE.md says again, six words running, what the Makefile says of
# a target. Each failure names the target and where it is said twice.
#
#   mappa.sh [ARCHITECTURE.md [README.md [Makefile]]]
set -euo pipefail
cd "$(dirname "$0")/.."
mappa=${1:-ARCHITECTURE.md}
leggimi=${2:-README.md}
makefile=${3:-Makefile}
sbagli=0
sbaglio() {
  echo "mappa: $mappa: $*" >&2
  sbagli=$((sbagli + 1))
}

nomi=$(grep -o '`[^`]*`' "$mappa" | tr -d '`' | sort -u)

# The targets: every name left of the colon of a rule, not of a `NAME :=`.
obiettivi=$(sed -n '/^[A-Za-z0-9_ -]*:\($\|[^=]\)/s/:.*//p' "$makefile" | tr ' ' '\n' | sort -u)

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

for file in src/* $(git ls-files | sed -n 's|/.*|/|p' | sort -u); do
  grep -qx -- "$file" <<< "$nomi" || sbaglio "does not name $file"
done

parole=$(wc -w < "$mappa")
[ "$parole" -le 2200 ] || sbaglio "has $parole words, more than 2,200: a map is read in ten minutes"
# Characters, not bytes: bash counts them in a UTF-8 locale.
lunghe() {
  local LC_ALL=C.UTF-8 riga n=0
  while IFS= read -r riga || [ -n "$riga" ]; do
    n=$((n + 1))
    [ "${#riga}" -le 400 ] || echo "$n:${#riga}"
  done
}
while IFS=: read -r numero lunghezza; do
  sbaglio "line $numero has $lunghezza characters, more than 400"
done < <(lunghe < "$mappa")

# Each target described once. The words of a text are its letters and digits,
# lowercased; six of them running are a phrase.
while IFS= read -r riga; do
  echo "mappa: $riga" >&2
  sbagli=$((sbagli + 1))
done < <(awk -v MAKEFILE="$makefile" -v LEGGIMI="$leggimi" -v MAPPA="$mappa" -v OBIETTIVI=" $(tr '\n' ' ' <<< "$obiettivi")" '
  function parole(testo) {
    testo = tolower(testo)
    gsub(/[^a-z0-9]+/, " ", testo)
    return testo
  }
  function dici(testo) { print testo }
  FILENAME == MAKEFILE {
    if (match($0, /^# make [a-z0-9-]+: /)) {
      bersaglio = substr($0, 8, RLENGTH - 9)
      if (bersaglio in sommario) dici("the Makefile sums up make " bersaglio " twice (lines " dove[bersaglio] " and " FNR ")")
      sommario[bersaglio] = substr($0, RLENGTH + 1)
      dove[bersaglio] = FNR
      detto[bersaglio] = sommario[bersaglio]
      dentro = 1
      next
    }
    if (dentro && /^#/) { detto[bersaglio] = detto[bersaglio] " " substr($0, 2); next }
    if (dentro && /^[^#\t =][^=]*:([^=]|$)/) dentro = 0
    next
  }
  FILENAME == LEGGIMI {
    mappata = 0
    if (match($0, /^- `make [a-z0-9-]+`: /)) {
      nome = substr($0, 9, RLENGTH - 11)
      frase = substr($0, RLENGTH + 1)
      mappata = 1
    } else if (match($0, /^    make [a-z0-9-]+ +# /)) {
      nome = $2
      frase = substr($0, RLENGTH + 1)
      mappata = 1
    }
    if (mappata) {
      if (nome in mappa) dici(LEGGIMI " maps make " nome " twice (lines " mappa[nome] " and " FNR ")")
      mappa[nome] = FNR
      frasemappa[nome] = frase
    }
    resto = $0
    while (match(resto, /`make [a-z0-9-]+`/)) {
      nome = substr(resto, RSTART + 6, RLENGTH - 7)
      resto = substr(resto, RSTART + RLENGTH)
      if (!mappata) altrove[nome] = altrove[nome] " " FNR
    }
    if (!mappata && match($0, /^    make [a-z0-9-]+/)) altrove[$2] = altrove[$2] " " FNR
    if (mappata) next
  }
  FILENAME == LEGGIMI || FILENAME == MAPPA {
    n = split(parole($0), ws, " ")
    for (i = 1; i <= n; i++) {
      k = ++quante[FILENAME]
      parola[FILENAME, k] = ws[i]
      riga[FILENAME, k] = FNR
    }
  }
  END {
    for (b in sommario)
      if (index(OBIETTIVI, " " b " ") == 0) dici("the Makefile sums up make " b " (line " dove[b] "), which is no target of it")
    for (b in sommario) {
      if (!(b in mappa)) dici(LEGGIMI " has no line for make " b " in its map")
      else if (frasemappa[b] != sommario[b])
        dici(LEGGIMI " line " mappa[b] " sums up make " b " otherwise than the Makefile does (line " dove[b] ")")
    }
    for (b in mappa)
      if (!(b in sommario)) dici(LEGGIMI " line " mappa[b] " maps make " b ", which the Makefile does not sum up in a line # make " b ": ...")
    for (b in altrove)
      dici(LEGGIMI " names make " b " again, outside its line in the map (line" altrove[b] "): its detail belongs in the Makefile")
    for (b in detto) {
      n = split(parole(detto[b]), ws, " ")
      for (i = 1; i + 5 <= n; i++) {
        frase = ws[i]
        for (j = 1; j < 6; j++) frase = frase " " ws[i + j]
        di[b, frase] = 1
      }
    }
    for (f = 1; f <= 2; f++) {
      testo = f == 1 ? LEGGIMI : MAPPA
      for (k = 1; k + 5 <= quante[testo]; k++) {
        frase = parola[testo, k]
        for (j = 1; j < 6; j++) frase = frase " " parola[testo, k + j]
        for (b in detto)
          if ((b, frase) in di && !((b, testo) in visto)) {
            visto[b, testo] = 1
            dici(testo " line " riga[testo, k] " says again what the Makefile says of make " b ": \"" frase "\"")
          }
      }
    }
  }' "$makefile" "$leggimi" "$mappa" | sort)

exit $((sbagli > 0))
