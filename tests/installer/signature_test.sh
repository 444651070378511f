#!/usr/bin/env bash
# Authenticode through installer/sign.sh, the script the build signs with:
# copies of the built program and package signed with a certificate made for
# the run, then checked by osslsigncode against that certificate.
#   signature_test.sh SOURCES EXE MSI
set -uo pipefail
sources=${1:?source tree}
exe=${2:?program}
msi=${3:?package}
signer="$sources/installer/sign.sh"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unset VELDORIN_SIGN_CERT VELDORIN_SIGN_KEY VELDORIN_SIGN_PASS VELDORIN_SIGN_PASS_FILE VELDORIN_SIGN_TIMESTAMP
motdepasse='Mot de passe: «ne s’affiche jamais» $1 \n'
cert() {  # name [password]: a self-signed code-signing certificate and its key
  local chiffre=(-nodes)
  [ -n "${2:-}" ] && chiffre=(-passout "pass:$2")
  openssl req -x509 -newkey rsa:2048 -days 2 -subj "/CN=VELDORIN essai" \
    -addext "extendedKeyUsage=codeSigning" "${chiffre[@]}" \
    -keyout "$dir/$1.key" -out "$dir/$1.pem" >/dev/null 2>&1
}
cert simple
cert protege "$motdepasse"
# As an editor saves it: the password, then a line end.
printf '%s\r\n' "$motdepasse" >"$dir/motdepasse.txt"

# Unsigned copies, whether the build signs or not.
for f in "$exe" "$msi"; do
  original="$dir/original.${f##*.}"
  osslsigncode remove-signature -in "$f" -out "$original" >/dev/null 2>&1 || cp "$f" "$original"
done

fautes=0
faux() { echo "FAUX  $*"; fautes=$((fautes + 1)); }
verifie() {  # file certificate: a valid signature by that certificate
  osslsigncode verify -in "$1" -CAfile "$dir/$2.pem" >"$dir/verif" 2>&1 &&
    grep -q '^Signature verification: ok' "$dir/verif"
}

# Case: name, certificate, then the variables for the password.
cas=(
  "sans mot de passe|simple|"
  "mot de passe en variable|protege|VELDORIN_SIGN_PASS=$motdepasse"
  "mot de passe dans un fichier|protege|VELDORIN_SIGN_PASS_FILE=$dir/motdepasse.txt"
)
for c in "${cas[@]}"; do
  IFS='|' read -r nom certificat variable <<<"$c"
  avant=$fautes
  for f in "$dir/original.exe" "$dir/original.msi"; do
    copie="$dir/veldorin.${f##*.}"
    cp "$f" "$copie"
    env ${variable:+"$variable"} VELDORIN_SIGN_CERT="$dir/$certificat.pem" VELDORIN_SIGN_KEY="$dir/$certificat.key" \
      bash "$signer" "$copie" "$copie" >"$dir/sortie" 2>&1 || faux "$nom: $(basename "$f") non signé: $(cat "$dir/sortie")"
    verifie "$copie" "$certificat" || faux "$nom: $(basename "$f"): $(tail -3 "$dir/verif")"
    if [ -s "$dir/sortie" ]; then faux "$nom: sign.sh a écrit: $(cat "$dir/sortie")"; fi
    # The signature is all that changed (a package is rewritten whole).
    if [ "$f" = "$dir/original.exe" ]; then
      osslsigncode remove-signature -in "$copie" -out "$dir/sans" >/dev/null 2>&1
      cmp -s "$dir/sans" "$f" || faux "$nom: le programme sans sa signature diffère de l'original"
      rm -f "$dir/sans"
    fi
  done
  [ "$fautes" -eq "$avant" ] && echo "ok    $nom"
done

# Not signed, or signed and then changed: verification fails.
avant=$fautes
verifie "$dir/original.exe" simple && faux "le programme non signé passe la vérification"
cp "$dir/original.exe" "$dir/altere.exe"
VELDORIN_SIGN_CERT="$dir/simple.pem" VELDORIN_SIGN_KEY="$dir/simple.key" bash "$signer" "$dir/altere.exe" "$dir/altere.exe"
printf 'X' | dd of="$dir/altere.exe" bs=1 seek=4096 conv=notrunc 2>/dev/null
verifie "$dir/altere.exe" simple && faux "un programme modifié après signature passe la vérification"
# Signed by another certificate than the one trusted.
verifie "$dir/veldorin.exe" simple && faux "une signature d'un autre certificat passe la vérification"
[ "$fautes" -eq "$avant" ] && echo "ok    non signé, modifié, autre certificat : refusés"

# A key that is not the certificate's, a wrong password, none: no output
# file, the password in no message, and, run from a terminal as a developer
# builds, no prompt waiting for someone to type a password.
avant=$fautes
echecs=(
  "clé d'un autre certificat|simple|protege|$motdepasse"
  "mauvais mot de passe|protege|protege|faux"
  "mot de passe manquant|protege|protege|"
)
for c in "${echecs[@]}"; do
  IFS='|' read -r nom certificat cle passe <<<"$c"
  cp "$dir/original.exe" "$dir/refuse.exe"
  rm -f "$dir/refuse-signe.exe"
  VELDORIN_SIGN_PASS="$passe" VELDORIN_SIGN_CERT="$dir/$certificat.pem" VELDORIN_SIGN_KEY="$dir/$cle.key" \
    timeout 20 script -qec "bash '$signer' '$dir/refuse.exe' '$dir/refuse-signe.exe'" /dev/null \
    </dev/null >"$dir/sortie" 2>&1
  statut=$?
  if [ "$statut" -eq 124 ]; then faux "$nom: attend une saisie"
  elif [ "$statut" -eq 0 ]; then faux "$nom: signe"; fi
  [ -e "$dir/refuse-signe.exe" ] && faux "$nom: laisse un fichier de sortie"
  grep -qF "ne s’affiche jamais" "$dir/sortie" && faux "$nom: le mot de passe est affiché: $(cat "$dir/sortie")"
done
# Signed in place, a failure leaves no unsigned file where the signed one goes.
VELDORIN_SIGN_PASS=faux VELDORIN_SIGN_CERT="$dir/protege.pem" VELDORIN_SIGN_KEY="$dir/protege.key" \
  bash "$signer" "$dir/refuse.exe" "$dir/refuse.exe" >/dev/null 2>&1 && faux "en place: un mauvais mot de passe signe"
[ -e "$dir/refuse.exe" ] && faux "en place: un échec laisse le fichier non signé"
[ "$fautes" -eq "$avant" ] && echo "ok    autre clé, mauvais mot de passe, aucun : échec net, sans saisie"

echo "$fautes faute(s)"
[ "$fautes" -eq 0 ]
