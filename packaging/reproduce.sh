#!/usr/bin/env bash
# Builds the release files twice, in two fresh clones of HEAD that differ in
# path, umask, time zone, locale, clock (a day ahead, with faketime) and, with
# disorderfs, the order in which folders are listed, and compares them byte
# for byte. On a difference it says which file differs and, where
# diffoscope is installed, where inside it.
#
#   reproduce.sh [MAKE ARGUMENTS...]
set -euo pipefail
cd "$(dirname "$0")/.."
sorgente=$(pwd)
cartella=$(mktemp -d)
montata=
chiudi() {
  if [ -n "$montata" ]; then
    fusermount -u "$montata" 2> /dev/null || umount "$montata" 2> /dev/null || true
  fi
  rm -rf "$cartella"
}
trap chiudi EXIT

prima=$cartella/uno/travasio
seconda=$cartella/un/altro/percorso/ancora/travasio-bis
# Where disorderfs can be mounted, the second build sees every folder listed
# in reverse.
if command -v disorderfs > /dev/null 2>&1 && [ -c /dev/fuse ]; then
  mkdir -p "$cartella/sotto" "$cartella/rovescio"
  if disorderfs --quiet --reverse-dirents=yes "$cartella/sotto" "$cartella/rovescio" 2> /dev/null; then
    montata=$cartella/rovescio
    seconda=$montata/un/altro/percorso/ancora/travasio-bis
    echo "== reproduce: the second build lists its folders in reverse"
  fi
fi
[ -n "$montata" ] || echo "== reproduce: no disorderfs here; the second build lists its folders as the first does"
git clone -q --no-local --no-hardlinks "$sorgente" "$prima"
git clone -q --no-local --no-hardlinks "$sorgente" "$seconda"
# The page's build tools, as npm ci put them at the top of this tree, are
# the same for both: each clone is given them.
if [ -d "$sorgente/node_modules" ]; then
  ln -s "$sorgente/node_modules" "$prima/node_modules"
  ln -s "$sorgente/node_modules" "$seconda/node_modules"
fi

echo "== reproduce: first build, in $prima"
(cd "$prima" && umask 022 && TZ=UTC LC_ALL=C.UTF-8 make package "$@") > "$cartella/uno.log" 2>&1 ||
  { tail -n 40 "$cartella/uno.log" >&2; echo "reproduce: the first build failed" >&2; exit 1; }
echo "== reproduce: second build, in $seconda, a day ahead"
(cd "$seconda" && umask 077 && TZ=Pacific/Kiritimati LC_ALL=C faketime -f '+1d' make package "$@") \
  > "$cartella/due.log" 2>&1 ||
  { tail -n 40 "$cartella/due.log" >&2; echo "reproduce: the second build failed" >&2; exit 1; }

# Every file in dist/, SHA256SUMS included, and the two programs as built.
file=(build/travasio build-windows/travasio.exe)
while IFS= read -r f; do
  file+=("dist/$f")
done < <(cd "$prima/dist" && LC_ALL=C ls)
diversi=0
if [ "$(cd "$prima/dist" && LC_ALL=C ls)" != "$(cd "$seconda/dist" && LC_ALL=C ls)" ]; then
  echo "reproduce: the two builds put other files in dist/" >&2
  diversi=$((diversi + 1))
fi
for f in "${file[@]}"; do
  if cmp -s "$prima/$f" "$seconda/$f"; then
    echo "same: $(cd "$prima" && sha256sum "$f")"
    continue
  fi
  echo "reproduce: $f differs between the two builds" >&2
  diversi=$((diversi + 1))
  if command -v diffoscope > /dev/null 2>&1; then
    diffoscope --text - "$prima/$f" "$seconda/$f" | head -n 200 >&2 || true
  fi
done
if [ "$diversi" -gt 0 ]; then
  echo "reproduce: $diversi of ${#file[@]} files differ" >&2
  exit 1
fi
echo "reproduce: all ${#file[@]} release files are the same in both builds"
