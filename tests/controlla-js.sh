#!/usr/bin/env bash
# The JavaScript and CSS held as the C++ is: ESLint's recommended rules
# (eslint.config.mjs) and Prettier's one style (.prettierrc.json) over every
# file that make format formats; then each checker given the fault it exists
# to catch, an undefined name and a file out of format, and seen to name it.
#
#   tests/controlla-js.sh FILE...
set -u
cd "$(dirname "$0")/.."
[ -d node_modules/eslint ] && [ -d node_modules/prettier ] ||
  { echo "controlla-js: ESLint and Prettier are missing; run npm ci at the top of the tree" >&2; exit 1; }
eslint=(node node_modules/eslint/bin/eslint.js --max-warnings 0)
prettier=(node node_modules/prettier/bin/prettier.cjs)
stato=0
"${eslint[@]}" . || stato=1
"${prettier[@]}" --check --log-level warn "$@" || stato=1

cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
detto=$(printf 'export const a = nomeIgnoto + 1;\n' | "${eslint[@]}" --stdin --stdin-filename web/piantato.js 2>&1)
if [ $? -eq 0 ] || ! grep -q "piantato.js" <<< "$detto" || ! grep -q "'nomeIgnoto' is not defined" <<< "$detto"; then
  echo "controlla-js: ESLint did not name an undefined name planted in web/piantato.js" >&2
  stato=1
fi
printf 'export const a = { b:1 }\n' > "$cartella/piantato.js"
detto=$("${prettier[@]}" --check "$cartella/piantato.js" 2>&1)
if [ $? -eq 0 ] || ! grep -q "piantato.js" <<< "$detto"; then
  echo "controlla-js: Prettier did not name a file out of format" >&2
  stato=1
fi
exit $stato
