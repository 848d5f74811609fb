#!/usr/bin/env bash
# Walks both conversions' domains with one checker, cut in one piece a core,
# and tells, for each conversion, how many inputs were checked and the time;
# where a piece stopped at a mismatch, the lowest such input is named, with
# what was expected and what came.
#
#   esaustivo.sh NAME [--wine] [--campione] [--senza-bordi] -- CHECKER-COMMAND...
#
# The checker is run as CHECKER-COMMAND decimale|binario PIECE PIECES
# [campione], and once as CHECKER-COMMAND bordi unless --senza-bordi.
# PIECES is the number of cores, or PEZZI where that is set.
#
# Under wine about one start in 800 fails inside wine itself: no summary line
# from the checker, and wine's message on standard error. Such a piece alone
# is run once more; a piece that reported a mismatch never is.
set -uo pipefail

nome=$1
shift
wine=0
bordi=1
campione=()
while [ $# -gt 0 ]; do
  case $1 in
    --wine) wine=1 ;;
    --campione) campione=(campione) ;;
    --senza-bordi) bordi=0 ;;
    --) shift; break ;;
  esac
  shift
done
controllo=("$@")
pezzi=${PEZZI:-$(nproc 2>/dev/null || echo 2)}
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT

# Runs the checker with the arguments after the first two, into $1.out and
# $1.err. A run whose output has its summary line (one that begins with $2)
# stands, whatever its status; under wine, a run without it that left a
# message on standard error is wine's failure, and is run once more.
prova() {
  local esito=$1 sommario=$2 volta
  shift 2
  for volta in 1 2; do
    "${controllo[@]}" "$@" > "$esito.out" 2> "$esito.err" && return 0
    grep -q "^$sommario" "$esito.out" && return 1
    if [ $wine = 0 ] || [ $volta = 2 ] || [ ! -s "$esito.err" ]; then
      return 1
    fi
    echo "$nome: $*: wine failed ($(head -c 200 "$esito.err" | tr '\n' ' ')), run again" >&2
  done
}

fallito=0
if [ $bordi = 1 ]; then
  prova "$cartella/bordi" "outside checked" bordi || fallito=1
  cat "$cartella/bordi.err" >&2
  echo "$nome: $(cat "$cartella/bordi.out")"
fi

for conversione in decimale binario; do
  inizio=$(date +%s%N)
  for ((i = 0; i < pezzi; i++)); do
    prova "$cartella/$conversione-$i" "checked " "$conversione" "$i" "$pezzi" "${campione[@]}" &
  done
  stati=0
  for ((i = 0; i < pezzi; i++)); do
    wait -n || stati=1
  done
  fine=$(date +%s%N)
  if [ $stati != 0 ]; then
    fallito=1
  fi
  # The pieces in the order of their inputs: the first that failed holds
  # the lowest input that went wrong, and says all it can of it.
  for ((i = 0; i < pezzi; i++)); do
    esito=$cartella/$conversione-$i
    if ! grep -q '^checked [0-9]* mismatches 0$' "$esito.out"; then
      head -c 4000 "$esito.err" >&2
      grep -v '^checked ' "$esito.out" | head -5 | awk -v p="$nome: $conversione: piece $i: " '{ print p $0 }'
      grep -q '^checked ' "$esito.out" || echo "$nome: $conversione: piece $i: no summary, status unknown"
      break
    fi
  done
  awk -v nome="$nome" -v conversione="$conversione" -v pezzi="$pezzi" \
      -v millisecondi="$(( (fine - inizio) / 1000000 ))" '
    /^checked / { n += $2; m += $4; visti++ }
    END {
      if (visti < pezzi) m += pezzi - visti
      printf "%s: %s: %.0f checked, %.0f pieces stopped at a mismatch, %.1f s\n", nome, conversione, n, m, millisecondi / 1000
    }' "$cartella/$conversione"-*.out
done
exit $fallito
