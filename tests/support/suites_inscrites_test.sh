#!/usr/bin/env bash
# Fails when a test of the Wine test binary is run by no CTest entry: a suite
# left off tests/CMakeLists.txt would otherwise never run, and nothing would
# say so. The tests are the binary's own list, parametrized ones included
# (Prefixe/Suite.Test/0); the entries are what CTest would run.
#   suites_inscrites_test.sh CTEST BUILD_DIR ENV_DIR TEST_BINARY
set -euo pipefail
ctest=${1:?ctest} build=${2:?build tree} env=${3:?Wine environment} binaire=${4:?test binary}
ici=$(cd "$(dirname "$0")" && pwd)

# The --gtest_filter of every entry that runs the binary, directly or through
# wine-run.sh ("*" without one); this check only names it.
mapfile -t filtres < <(cd "$build" && "$ctest" --show-only=json-v1 | jq -r --arg b "$binaire" '
  .tests[] | select(.command[0]? == $b or ((.command[0]? // "" | endswith("/wine-run.sh")) and .command[2]? == $b)) |
  ([.command[] | select(startswith("--gtest_filter=")) | ltrimstr("--gtest_filter=")] | .[0]) // "*"')
if [ ${#filtres[@]} -eq 0 ]; then
  echo "FAUX : aucune entrée CTest ne lance $binaire" >&2
  exit 1
fi

# "Suite." then "  Test" lines; Wine's own messages match neither.
tests=()
suite=
while IFS= read -r ligne; do
  ligne=${ligne%$'\r'}
  if [[ $ligne =~ ^([A-Za-z0-9_/]+)\.(\ .*)?$ ]]; then
    suite=${BASH_REMATCH[1]}
  elif [[ -n $suite && $ligne =~ ^\ \ ([A-Za-z0-9_/]+)(\ .*)?$ ]]; then
    nom=$suite.${BASH_REMATCH[1]}
    # GoogleTest runs no disabled test, whatever the filter.
    [[ $nom == DISABLED_* || $nom == */DISABLED_* || $nom == *.DISABLED_* ]] || tests+=("$nom")
  fi
done < <("$ici/../env/wine-run.sh" "$env" "$binaire" --gtest_list_tests)
if [ ${#tests[@]} -eq 0 ]; then
  echo "FAUX : $binaire --gtest_list_tests ne donne aucun test" >&2
  exit 1
fi

# GoogleTest's filter: positive patterns, then after '-' the negative ones.
retenu() {
  local nom=$1 filtre=$2 positifs negatifs motif
  positifs=${filtre%%-*}
  negatifs=
  [[ $filtre == *-* ]] && negatifs=${filtre#*-}
  [ -n "$positifs" ] || positifs='*'
  local -a motifs
  IFS=: read -ra motifs <<<"$negatifs"
  for motif in "${motifs[@]}"; do
    # shellcheck disable=SC2053
    [[ $nom == $motif ]] && return 1
  done
  IFS=: read -ra motifs <<<"$positifs"
  for motif in "${motifs[@]}"; do
    # shellcheck disable=SC2053
    [[ $nom == $motif ]] && return 0
  done
  return 1
}

oublies=()
for nom in "${tests[@]}"; do
  lance=0
  for filtre in "${filtres[@]}"; do
    if retenu "$nom" "$filtre"; then
      lance=1
      break
    fi
  done
  [ $lance -eq 1 ] || oublies+=("$nom")
done

echo "${#tests[@]} tests, ${#filtres[@]} entrées CTest"
if [ ${#oublies[@]} -gt 0 ]; then
  echo "FAUX : ces tests ne sont lancés par aucune entrée CTest (veldorin_wine_suite dans tests/CMakeLists.txt) :" >&2
  printf '  %s\n' "${oublies[@]}" >&2
  exit 1
fi
