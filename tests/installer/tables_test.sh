#!/usr/bin/env bash
# The tables of the built package, as Windows Installer reads them: what a
# silent install under Wine cannot show (rollback actions, the order of the
# script) and what wixl gets wrong unless told (see installer/build-msi.sh).
#   tables_test.sh PACKAGE.msi EXE VERSION UPGRADECODE
set -uo pipefail
msi=${1:?package}
exe=$(realpath "${2:?program it holds}")
version=${3:?version}
upgrade=${4:?UpgradeCode}

# Exporting a table of streams writes them out into the current folder.
msi=$(realpath "$msi")
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
cd "$travail" || exit 1

fautes=0
verifier() {  # what, expected, actual
  if [ "$2" != "$3" ]; then
    printf 'FAUX  %s\n      attendu : %s\n      lu      : %s\n' "$1" "$2" "$3"
    fautes=$((fautes + 1))
  else
    printf 'ok    %s\n' "$1"
  fi
}
# Rows of a table, tab-separated, without its three header lines.
table() { msiinfo export "$msi" "$1" | tr -d '\r' | tail -n +4; }
# Column $3 of the row whose first column is $2, in table $1.
champ() { table "$1" | awk -F '\t' -v cle="$2" -v n="$3" '$1 == cle { print $n }'; }
sequence() { champ InstallExecuteSequence "$1" 3; }
condition() { champ InstallExecuteSequence "$1" 2; }
# The action that comes right after $1 in the script.
suivante() {
  table InstallExecuteSequence | sort -t "$(printf '\t')" -k3,3n |
    awk -F '\t' -v a="$1" 'trouve { print $1; exit } $1 == a { trouve = 1 }'
}
avant() { [ -n "$1" ] && [ -n "$2" ] && [ "$1" -lt "$2" ] && echo oui || echo non; }

for p in "ALLUSERS 1" "ARPPRODUCTICON veldorin.ico" "ARPNOMODIFY 1" "Manufacturer VELDORIN" \
         "ProductName VELDORIN" "ProductLanguage 1036" "ProductVersion $version" "UpgradeCode $upgrade"; do
  set -- $p
  verifier "propriété $1" "$2" "$(champ Property "$1" 2)"
done
verifier "icône de Programmes et fonctionnalités" "veldorin.ico" "$(champ Icon veldorin.ico 1)"
verifier "langue du paquet" "Template: Intel;1036" "$(msiinfo suminfo "$msi" | grep '^Template:')"
verifier "taille de veldorin.exe" "$(stat -c %s "$exe")" "$(champ File veldorin.exe 4)"
verifier "dossier d'installation" "ProgramFilesFolder VELDORIN" \
  "$(champ Directory INSTALLFOLDER 2) $(champ Directory INSTALLFOLDER 3)"
verifier "dossier retiré à la suppression" "INSTALLFOLDER 2" \
  "$(champ RemoveFile RetirerDossier 4) $(champ RemoveFile RetirerDossier 5)"
verifier "raccourci du menu Démarrer" "ProgramMenuFolder VELDORIN Complet  INSTALLFOLDER" \
  "$(table Shortcut | awk -F '\t' '$1 == "MenuDemarrer" { print $2, $3, $5, $6, $12 }')"

# Exe installed with the package (18), in the script (1024), without
# impersonation (2048); the rollback ones also rollback (256), failure ignored (64).
verifier "PoserCrochets" "3090 veldorin.exe /installer[ARGUMENTSINSTALLER]" "$(table CustomAction | awk -F '\t' '$1 == "PoserCrochets" { print $2, $3, $4 }')"
verifier "RetirerCrochets" "3090 veldorin.exe /desinstaller" "$(table CustomAction | awk -F '\t' '$1 == "RetirerCrochets" { print $2, $3, $4 }')"
verifier "RetirerCrochetsGarderListe" "3090 veldorin.exe /desinstaller /garder-liste" "$(table CustomAction | awk -F '\t' '$1 == "RetirerCrochetsGarderListe" { print $2, $3, $4 }')"
# Properties set (51) from the deployment's: the LISTE path between quotes.
verifier "ArgumentsListe" 'ARGUMENTSINSTALLER  /liste "[LISTE]"' "$(table CustomAction | awk -F '\t' '$1 == "ArgumentsListe" && $2 % 64 == 51 { print $3, $4 }')"
verifier "ArgumentsRemplacerListe" 'ARGUMENTSINSTALLER  /liste "[LISTE]" /remplacer-liste' "$(table CustomAction | awk -F '\t' '$1 == "ArgumentsRemplacerListe" && $2 % 64 == 51 { print $3, $4 }')"
verifier "InstallLocation" 'ARPINSTALLLOCATION [INSTALLFOLDER]' "$(table CustomAction | awk -F '\t' '$1 == "DossierInstallation" && $2 % 64 == 51 { print $3, $4 }')"
verifier "propriétés de déploiement sûres" "WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED;LISTE;REMPLACERLISTE;GARDERLISTE" "$(champ Property SecureCustomProperties 2)"
verifier "conditions des arguments" 'LISTE AND NOT REMPLACERLISTE="1" | LISTE AND REMPLACERLISTE="1"' \
  "$(condition ArgumentsListe) | $(condition ArgumentsRemplacerListe)"
verifier "arguments avant le script" "oui oui oui" \
  "$(avant "$(sequence ArgumentsListe)" "$(sequence InstallInitialize)") $(avant "$(sequence ArgumentsRemplacerListe)" "$(sequence InstallInitialize)") $(avant "$(sequence CostFinalize)" "$(sequence DossierInstallation)")"
verifier "AnnulerCrochets" "3410 veldorin.exe /desinstaller" "$(table CustomAction | awk -F '\t' '$1 == "AnnulerCrochets" { print $2, $3, $4 }')"
verifier "RemettreCrochets" "3410 veldorin.exe /installer" "$(table CustomAction | awk -F '\t' '$1 == "RemettreCrochets" { print $2, $3, $4 }')"

verifier "conditions de l'installation" "NOT Installed AND NOT WIX_UPGRADE_DETECTED | NOT REMOVE" \
  "$(condition AnnulerCrochets) | $(condition PoserCrochets)"
verifier "conditions de la suppression" \
  'REMOVE="ALL" AND NOT UPGRADINGPRODUCTCODE | REMOVE="ALL" AND NOT UPGRADINGPRODUCTCODE AND NOT GARDERLISTE="1" | REMOVE="ALL" AND NOT UPGRADINGPRODUCTCODE AND GARDERLISTE="1"' \
  "$(condition RemettreCrochets) | $(condition RetirerCrochets) | $(condition RetirerCrochetsGarderListe)"
verifier "/desinstaller /garder-liste avant RemoveFiles" oui "$(avant "$(sequence RetirerCrochetsGarderListe)" "$(sequence RemoveFiles)")"
verifier "/installer après InstallFiles" oui "$(avant "$(sequence InstallFiles)" "$(sequence PoserCrochets)")"
verifier "/installer dernier du script" InstallFinalize "$(suivante PoserCrochets)"
verifier "son annulation juste avant" PoserCrochets "$(suivante AnnulerCrochets)"
verifier "/desinstaller dans le script" oui "$(avant "$(sequence InstallInitialize)" "$(sequence RemettreCrochets)")"
verifier "son annulation juste avant" RetirerCrochets "$(suivante RemettreCrochets)"
verifier "/desinstaller avant RemoveFiles" oui "$(avant "$(sequence RetirerCrochets)" "$(sequence RemoveFiles)")"
verifier "ancienne version retirée dans la transaction" "oui oui" \
  "$(avant "$(sequence InstallInitialize)" "$(sequence RemoveExistingProducts)") $(avant "$(sequence RemoveExistingProducts)" "$(sequence ProcessComponents)")"

# The old version goes by its feature, which must be this package's one.
retire=$(table Upgrade | awk -F '\t' '$7 == "WIX_UPGRADE_DETECTED" { print $3, $6 }')
verifier "mise à jour des versions antérieures" "$version Complet" "$retire"
# 1 migrate the feature, 512 the maximum included: a rebuilt package of the
# same version replaces the installed one; 2 detect only, minimum excluded:
# the same version is no downgrade.
verifier "même version remplacée, pas refusée" "513 2" \
  "$(table Upgrade | awk -F '\t' '$7 == "WIX_UPGRADE_DETECTED" { a = $5 } $7 == "WIX_DOWNGRADE_DETECTED" { b = $5 } END { print a, b }')"
verifier "fonctionnalité retirée présente" Complet "$(champ Feature "${retire#* }" 1)"
verifier "conditions de lancement" "Installed OR NOT (LISTE >< GUILLEMET)|NOT WIX_DOWNGRADE_DETECTED" \
  "$(table LaunchCondition | cut -f 1 | sort | paste -sd '|')"
verifier "le guillemet comparé" '"' "$(champ Property GUILLEMET 2)"

echo "$fautes faute(s)"
[ "$fautes" -eq 0 ]
