#!/usr/bin/env bash
# The administrative templates say what the program reads, all of it and
# nothing else: well-formed XML; every registry key and value name of the
# ADMX one the program reads, and every one it reads in the ADMX; every
# string and presentation the ADMX names in both ADMLs, with the elements
# their controls refer to.
#   modeles_test.sh XMLLINT NOMS_STRATEGIE TEMPLATES_DIR
set -uo pipefail
xmllint=${1:?xmllint} noms=${2:?program printing the names} dossier=${3:?templates folder}
admx=$dossier/veldorin.admx
admls=("$dossier/fr-FR/veldorin.adml" "$dossier/en-US/veldorin.adml")

fautes=0
faux() { echo "FAUX  $*"; fautes=$((fautes + 1)); }

for f in "$admx" "${admls[@]}"; do
  if "$xmllint" --noout "$f"; then echo "ok    $(basename "$(dirname "$f")")/$(basename "$f") bien formé"
  else faux "$f n'est pas du XML bien formé"; fi
done
[ "$fautes" -eq 0 ] || exit 1

# Attribute values by XPath, one a line (the files use a default namespace).
attributs() {  # file xpath-to-attributes
  "$xmllint" --xpath "$2" "$1" 2>/dev/null | sed -n 's/^ *[A-Za-z]*="\(.*\)"$/\1/p' | sort -u
}
# XML's five entities in attribute values, as the program's names would read.
attr_texte() { sed 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&apos;/'"'"'/g; s/&amp;/\&/g'; }

lu=$("$noms") || { faux "$noms n'a pas donné les noms"; exit 1; }
cle=$(sed -n 's/^cle //p' <<<"$lu")
liste=$(sed -n 's/^liste //p' <<<"$lu")
valeurs=$(sed -n 's/^valeur //p' <<<"$lu" | sort -u)
longueur=$(sed -n 's/^longueur //p' <<<"$lu")

cles_admx=$(attributs "$admx" '//@key' | attr_texte)
valeurs_admx=$(attributs "$admx" '//@valueName' | attr_texte)
listes_admx=$(attributs "$admx" "//*[local-name()='list']/@key" | attr_texte)

while IFS= read -r k; do
  [ -n "$k" ] || continue
  if [ "$k" = "$cle" ] || [ "$k" = "$liste" ]; then echo "ok    clé $k lue par le programme"
  else faux "clé $k de l'ADMX : le programme lit $cle et $liste"; fi
done <<<"$cles_admx"
while IFS= read -r v; do
  [ -n "$v" ] || continue
  if grep -qxF -- "$v" <<<"$valeurs"; then echo "ok    valeur $v lue par le programme"
  else faux "valeur $v de l'ADMX : le programme ne la lit pas"; fi
done <<<"$valeurs_admx"
while IFS= read -r v; do
  if grep -qxF -- "$v" <<<"$valeurs_admx"; then echo "ok    valeur $v dans l'ADMX"
  else faux "valeur $v lue par le programme : aucune stratégie de l'ADMX ne l'écrit"; fi
done <<<"$valeurs"
if [ "$listes_admx" = "$liste" ]; then echo "ok    liste dans $liste"
else faux "la liste de l'ADMX écrit dans « $listes_admx », le programme lit $liste"; fi
# A list written as REG_SZ would keep %SystemRoot% as typed.
if [ "$(attributs "$admx" "//*[local-name()='list']/@expandable")" = true ]; then
  echo "ok    liste en REG_EXPAND_SZ"
else faux "la liste n'est pas expandable=\"true\""; fi
# Without valuePrefix the Group Policy client names each value by its data,
# which is the name a launch asks for before reading the whole list.
if [ -z "$("$xmllint" --xpath "//*[local-name()='list']/@valuePrefix" "$admx" 2>/dev/null)" ] &&
   [ "$(attributs "$admx" "//*[local-name()='list']/@explicitValue")" != true ]; then
  echo "ok    liste nommée par ses données"
else faux "la liste a un valuePrefix ou explicitValue : ses valeurs ne sont pas nommées par leurs données"; fi
max=$(attributs "$admx" "//*[local-name()='text'][@valueName='MessageBandeau']/@maxLength")
if [ "$max" = "$longueur" ]; then echo "ok    message de $longueur caractères au plus"
else faux "message : maxLength « $max », le programme en montre $longueur"; fi

# What the ADMX refers to by name, and what each ADML holds.
chaines=$(grep -o '\$(string\.[A-Za-z0-9_]*)' "$admx" | sed 's/^$(string\.//; s/)$//' | sort -u)
presentations=$(grep -o '\$(presentation\.[A-Za-z0-9_]*)' "$admx" | sed 's/^$(presentation\.//; s/)$//' | sort -u)
elements=$(attributs "$admx" "//*[local-name()='elements']/*/@id")
for adml in "${admls[@]}"; do
  langue=$(basename "$(dirname "$adml")")
  ids=$(attributs "$adml" "//*[local-name()='string']/@id")
  ids_pres=$(attributs "$adml" "//*[local-name()='presentation']/@id")
  refs=$(attributs "$adml" "//*[local-name()='presentation']/*/@refId")
  n=0
  for s in $chaines; do
    grep -qxF -- "$s" <<<"$ids" || faux "$langue : chaîne $s absente"
    n=$((n + 1))
  done
  for p in $presentations; do
    grep -qxF -- "$p" <<<"$ids_pres" || faux "$langue : présentation $p absente"
  done
  for r in $refs; do
    grep -qxF -- "$r" <<<"$elements" || faux "$langue : refId $r ne nomme aucun élément de l'ADMX"
  done
  for e in $elements; do
    grep -qxF -- "$e" <<<"$refs" || faux "$langue : l'élément $e n'a aucun contrôle"
  done
  echo "ok    $langue : $n chaînes et $(wc -w <<<"$presentations") présentations vérifiées"
done

[ "$fautes" -eq 0 ]
