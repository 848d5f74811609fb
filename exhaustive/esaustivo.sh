#!/usr/bin/env bash
# Walks both conversions' domains with one checker, cut in one piece a core,
# and tells, for each conversion, how many inputs were checked and the time;
# each piece that failed is named with the reason, the lowest first, and a
# mismatch with its input, what was expected and what came.
#
#   esaustivo.sh NAME [--wine] [--campione] [--senza-bordi] -- CHECKER-COMMAND...
#
# The checker is run as CHECKER-COMMAND decimale|binario PIECE PIECES
# [campione], and once as CHECKER-COMMAND bordi unless --senza-bordi.
# PIECES is the number of cores, or PEZZI where that is set.
#
# A run passes when its output, a CR before each line end or not, is nothing
# but its summary (`summary checked N failures 0`, N above 0) and its status
# is 0; a failing one says `failure: ...` once before `failures 1`, and exits
# with a status that is not 0. Anything else fails it and is said: no
# summary, two, one that is not the last line, a status that disagrees with
# it, a failure without its reason or a reason without its failure. A walk
# fails when any run does, when it has no piece, or checked no input.
#
# Under wine a start can fail inside wine itself: no summary from the
# checker, and wine's message on standard error or, under WINEDEBUG=-all,
# nothing said and status 1 (the Makefile runs wine with the address-space
# randomisation off where it can, which takes away the one such failure met
# here, one start in 4000). Under wine a run without a summary is run once
# more, whatever it said; a run that gave its summary never is. A checker
# that fails without its summary each time still fails.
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
    *) echo "$nome: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
controllo=("$@")
pezzi=${PEZZI:-$(nproc 2>/dev/null || echo 2)}
if [ ${#controllo[@]} = 0 ]; then
  echo "$nome: no checker to run" >&2
  exit 2
fi
if ! [[ $pezzi =~ ^[0-9]+$ ]] || [ "$pezzi" -eq 0 ]; then
  echo "$nome: PEZZI=$pezzi: no piece to walk, nothing would be checked"
  exit 1
fi
cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT

# Runs the checker with the arguments after the first into $1.out (its
# lines with no CR at their end), $1.err and $1.stato; under wine, a run
# without a summary is run once more.
corri() {
  local esito=$1 volta
  shift
  for volta in 1 2; do
    "${controllo[@]}" "$@" > "$esito.grezzo" 2> "$esito.err"
    echo $? > "$esito.stato"
    sed 's/\r$//' "$esito.grezzo" > "$esito.out"
    if [ $wine = 0 ] || [ $volta = 2 ] || grep -q '^summary' "$esito.out"; then
      return
    fi
    local detto
    detto=$(head -c 200 "$esito.err" | tr '\n' ' ')
    echo "$nome: $*: wine failed (status $(cat "$esito.stato"), ${detto:-nothing said}), run again" >&2
  done
}

# The verdict of a run, the one place where it is given: sets `verdetto` to
# nothing when it passed, else to why it failed, in one line, and `contati`
# to the inputs its summary says it checked.
giudica() {
  local esito=$1 stato=unknown riga ultima='' sommari=0 sommario='' fallita guasti=0 causa='' altre=''
  local righe=()
  [ -f "$esito.stato" ] && read -r stato < "$esito.stato"
  mapfile -t righe < "$esito.out"
  for riga in "${righe[@]}"; do
    case $riga in
      summary*) sommari=$((sommari + 1)); sommario=$riga ;;
      "failure: "*) guasti=$((guasti + 1)); [ -n "$causa" ] || causa=${riga#failure: } ;;
      *) [ -n "$altre" ] || altre=$riga ;;
    esac
  done
  [ ${#righe[@]} = 0 ] || ultima=${righe[-1]}
  contati=0
  verdetto=
  if [ $sommari = 0 ]; then
    verdetto="no summary, status $stato${ultima:+, its last line '$ultima'}"
    return
  fi
  if [ $sommari != 1 ]; then
    verdetto="$sommari summaries, status $stato"
    return
  fi
  if ! [[ $ultima =~ ^summary\ checked\ ([0-9]+)\ failures\ ([01])$ ]]; then
    verdetto="its summary is not its last line, or cannot be read ('$sommario'), status $stato"
    return
  fi
  contati=${BASH_REMATCH[1]}
  fallita=${BASH_REMATCH[2]}
  if [ -n "$altre" ]; then
    verdetto="it says what its summary does not: '$altre', status $stato"
  elif [ "$fallita" = 1 ] && [ $guasti != 1 ]; then
    verdetto="its summary says it failed, but $guasti lines say why, status $stato"
  elif [ "$fallita" = 1 ] && [ "$stato" = 0 ]; then
    verdetto="status 0, though its summary says it failed: $causa"
  elif [ "$fallita" = 1 ]; then
    verdetto="$causa"
  elif [ $guasti != 0 ]; then
    verdetto="its summary says no failure, though it says: $causa"
  elif [ "$stato" != 0 ]; then
    verdetto="status $stato, though its summary says no failure"
  elif [ "$contati" = 0 ]; then
    verdetto="it checked no input"
  fi
}

fallito=0
if [ $bordi = 1 ]; then
  corri "$cartella/bordi" bordi
  giudica "$cartella/bordi"
  if [ -n "$verdetto" ]; then
    fallito=1
    head -c 4000 "$cartella/bordi.err" >&2
    echo "$nome: outside: $verdetto"
  else
    echo "$nome: outside: $contati checked"
  fi
fi

for conversione in decimale binario; do
  inizio=$(date +%s%N)
  for ((i = 0; i < pezzi; i++)); do
    corri "$cartella/$conversione-$i" "$conversione" "$i" "$pezzi" "${campione[@]}" &
  done
  wait
  fine=$(date +%s%N)
  # The pieces in the order of their inputs: the first that failed holds
  # the lowest input that went wrong; its errors are shown.
  totale=0
  falliti=0
  for ((i = 0; i < pezzi; i++)); do
    esito=$cartella/$conversione-$i
    giudica "$esito"
    totale=$((totale + contati))
    if [ -n "$verdetto" ]; then
      [ $falliti = 0 ] && head -c 4000 "$esito.err" >&2
      echo "$nome: $conversione: piece $i: $verdetto"
      falliti=$((falliti + 1))
    fi
  done
  millisecondi=$(((fine - inizio) / 1000000))
  secondi=$(printf '%d.%d' $((millisecondi / 1000)) $((millisecondi % 1000 / 100)))
  echo "$nome: $conversione: $totale checked, $falliti of $pezzi pieces failed, $secondi s"
  if [ $falliti != 0 ]; then
    fallito=1
  elif [ $totale = 0 ]; then
    echo "$nome: $conversione: no input checked"
    fallito=1
  fi
done
exit $fallito
