#!/usr/bin/env bash
# The include check on small trees that show each fault: it passes on a tree
# whose includes go down, and fails, naming the include, on one that runs back
# up, one between two folders of a floor, one in a folder it does not know and
# a loop between two files of one folder.
#   graphe_inclusions_cas_test.sh
set -euo pipefail
ici=$(cd "$(dirname "$0")" && pwd)
arbres=$(mktemp -d)
trap 'rm -rf "$arbres"' EXIT

# arbre NAME "file: included..." ...: a tree of empty sources.
arbre() {
  local nom=$1 entree fichier inclus
  shift
  for entree in "$@"; do
    fichier=$arbres/$nom/${entree%%:*}
    mkdir -p "${fichier%/*}"
    : >"$fichier"
    for inclus in ${entree#*:}; do printf '#include "%s"\n' "$inclus" >>"$fichier"; done
  done
}

echecs=0
# cas NAME EXPECTED_STATUS TEXT_EXPECTED_IN_THE_REPORT
cas() {
  local nom=$1 attendu=$2 texte=$3 sortie statut=0
  sortie=$(bash "$ici/graphe_inclusions_test.sh" "$arbres/$nom" --sans-exceptions 2>&1) || statut=$?
  if [ "$statut" -ne "$attendu" ] || [[ $sortie != *"$texte"* ]]; then
    echo "FAUX : $nom, statut $statut (attendu $attendu), « $texte » attendu dans :" >&2
    printf '%s\n' "$sortie" >&2
    echecs=$((echecs + 1))
  else
    echo "ok : $nom"
  fi
}

arbre descend "system/a.h:" "system/a.cpp:system/a.h" "whitelist/l.h:system/a.h" \
  "settings/f_win.cpp:settings/f_win.h whitelist/l.h texts/texts.h windows.h" "settings/f_win.h:system/a.h" \
  "app_win.cpp:settings/f_win.h interception/d.h" "interception/d.h:whitelist/l.h"
cas descend 0 "fichiers"

arbre remonte "system/a.h:" "system/b.cpp:system/a.h whitelist/l.h" "whitelist/l.h:system/a.h"
cas remonte 1 "system/b.cpp:2 : whitelist/l.h remonte"

arbre voisins "settings/f.cpp:interception/d.h" "interception/d.h:"
cas voisins 1 "settings/f.cpp:1 : interception/d.h remonte"

arbre inconnu "system/a.h:" "divers/x.cpp:system/a.h"
cas inconnu 1 "le dossier divers n'a pas d'étage"

arbre boucle "settings/config_win.h:" "settings/config_win.cpp:settings/config_win.h settings/etat_win.h" \
  "settings/etat_win.h:" "settings/etat_win.cpp:settings/etat_win.h settings/config_win.h"
cas boucle 1 "settings/etat_win.cpp:2 : settings/config_win.h"
cas boucle 1 "settings/config_win.cpp:2 : settings/etat_win.h"

# A chain without a way back is no loop.
arbre chaine "settings/a.h:settings/b.h" "settings/b.h:settings/c.h" "settings/c.h:" "settings/a.cpp:settings/c.h"
cas chaine 0 "fichiers"

[ $echecs -eq 0 ]
