#!/usr/bin/env bash
# Fails when the includes of the program's sources run back up: a folder may
# include only folders on a lower floor of the table below, and inside a
# folder no two files may include each other, directly or round a loop. Each
# offending include is named with its file and line.
#   graphe_inclusions_test.sh SRC [--sans-exceptions]
set -euo pipefail
src=${1:?source folder}
exceptions=1
[ "${2:-}" = --sans-exceptions ] && exceptions=0

# The floors, lowest first; "." is the shell at the root of src/. A folder
# includes only folders of lower floors; two folders of one floor include
# neither the other. A folder missing here fails: a new one gets its floor.
etages=(
  "texts"                  # the texts shown, which include nothing of the program
  "resources"              # resource identifiers
  "system"                 # Win32 helpers
  "ui"                     # the window toolkit
  "policy trust"           # the machine's policy for the program; whom a folder rule trusts
  "whitelist"              # the list file and the rule of a path in it
  "journal"                # the recorder
  "office"                 # Office levels and policies
  "wsh"                    # the script host switch and its state
  "protection"             # what is really in force
  "interception settings"  # a run's decision and banner; the windows a person sees
  "."                      # the shell: app_win, main_win
)

# Includes of the layout as it is that the folders being moved will remove:
# "file -> included file" (paths under src/). Each must still be found, so
# that one gone is struck off here too.
tolerees=(
)
[ $exceptions -eq 1 ] || tolerees=()

declare -A etage
for i in "${!etages[@]}"; do
  for d in ${etages[$i]}; do etage[$d]=$i; done
done

dossier_de() {
  local d=${1%/*}
  [ "$d" = "$1" ] && d=.
  printf '%s' "$d"
}
# One file of a pair foo.h / foo.cpp: what the other files include.
unite_de() { printf '%s' "${1%.*}"; }

declare -A toleree=() vue=()
for t in "${tolerees[@]}"; do toleree[$t]=1; done

fautes=()
declare -A aretes=() lignes=() noeuds=()
while IFS= read -r -d '' chemin; do
  fichier=${chemin#"$src"/}
  dossier=$(dossier_de "$fichier")
  if [ -z "${etage[$dossier]+x}" ]; then
    fautes+=("$fichier : le dossier $dossier n'a pas d'étage dans graphe_inclusions_test.sh")
    continue
  fi
  noeuds[$(unite_de "$fichier")]=1
  n=0
  while IFS= read -r ligne; do
    n=$((n + 1))
    [[ $ligne =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"\<]([^\"\>]+)[\"\>] ]] || continue
    inclus=${BASH_REMATCH[1]}
    # As the compiler finds it: under src/, or beside the file (the .rc).
    if [ ! -f "$src/$inclus" ]; then
      if [ "$dossier" != . ] && [ -f "$src/$dossier/$inclus" ]; then
        inclus=$dossier/$inclus
      else
        continue  # the system's headers, generated ones
      fi
    fi
    arete="$fichier -> $inclus"
    if [ -n "${toleree[$arete]+x}" ]; then
      vue[$arete]=1
      continue
    fi
    cible=$(dossier_de "$inclus")
    if [ -z "${etage[$cible]+x}" ]; then
      fautes+=("$fichier:$n : $inclus, le dossier $cible n'a pas d'étage")
    elif [ "$cible" != "$dossier" ]; then
      if [ "${etage[$cible]}" -ge "${etage[$dossier]}" ]; then
        fautes+=("$fichier:$n : $inclus remonte ($dossier inclut $cible, qui n'est pas plus bas)")
      fi
    else
      a=$(unite_de "$fichier") b=$(unite_de "$inclus")
      if [ "$a" != "$b" ]; then
        aretes[$a]+=" $b"
        lignes["$a $b"]+=" $fichier:$n:$inclus"
      fi
    fi
  done <"$chemin"
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.rc' \) -print0 | sort -z)

for t in "${tolerees[@]}"; do
  [ -n "${vue[$t]+x}" ] || fautes+=("exception sans objet, à retirer de graphe_inclusions_test.sh : $t")
done

# Strongly connected files of one folder (Tarjan): every include between two
# files of one component lies on a loop.
declare -A index=() bas=() pile_de=()
pile=()
compteur=0
relier() {
  local v=$1 w
  index[$v]=$compteur bas[$v]=$compteur
  compteur=$((compteur + 1))
  pile+=("$v")
  pile_de[$v]=1
  for w in ${aretes[$v]:-}; do
    if [ -z "${index[$w]+x}" ]; then
      relier "$w"
      [ "${bas[$w]}" -lt "${bas[$v]}" ] && bas[$v]=${bas[$w]}
    elif [ -n "${pile_de[$w]+x}" ]; then
      [ "${index[$w]}" -lt "${bas[$v]}" ] && bas[$v]=${index[$w]}
    fi
  done
  if [ "${bas[$v]}" -eq "${index[$v]}" ]; then
    local -a composante=()
    while :; do
      w=${pile[-1]}
      unset 'pile[-1]' "pile_de[$w]"
      composante+=("$w")
      [ "$w" = "$v" ] && break
    done
    if [ ${#composante[@]} -gt 1 ]; then
      local x y l
      fautes+=("boucle entre ${composante[*]} :")
      for x in "${composante[@]}"; do
        for y in "${composante[@]}"; do
          for l in ${lignes["$x $y"]:-}; do
            fautes+=("  ${l%:*} : ${l##*:}")
          done
        done
      done
    fi
  fi
}
while IFS= read -r v; do
  [ -n "${index[$v]+x}" ] || relier "$v"
done < <(printf '%s\n' "${!noeuds[@]}" | sort)

echo "${#noeuds[@]} fichiers, ${#etages[@]} étages"
if [ ${#fautes[@]} -gt 0 ]; then
  echo "FAUX : des inclusions remontent ou tournent en rond :" >&2
  printf '  %s\n' "${fautes[@]}" >&2
  exit 1
fi
