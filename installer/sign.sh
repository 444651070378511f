#!/usr/bin/env bash
# Authenticode signature of a program or a Windows Installer package:
#   sign.sh IN OUT        (IN and OUT may be the same file)
# Reads VELDORIN_SIGN_CERT (certificate, PEM or DER, chain included) and
# VELDORIN_SIGN_KEY (its private key); the key's password, if it has one, from
# VELDORIN_SIGN_PASS or the first line of the file VELDORIN_SIGN_PASS_FILE; and
# VELDORIN_SIGN_TIMESTAMP, an RFC 3161 time-stamping server, if set. The
# password goes to no command line, file of the build or output. On failure
# OUT does not exist: a build never goes on with an unsigned file.
set -euo pipefail
in=${1:?file to sign}
out=${2:?signed file}
cert=${VELDORIN_SIGN_CERT:?VELDORIN_SIGN_CERT: the certificate}
key=${VELDORIN_SIGN_KEY:?VELDORIN_SIGN_KEY: its private key}

prive=$(mktemp -d)
# Beside OUT, so that it replaces OUT in one step; osslsigncode makes it.
voisin=$(mktemp -d "$(dirname "$out")/.signature.XXXXXX")
signe="$voisin/$(basename "$out")"
trap 'rm -rf "$prive" "$voisin"' EXIT

args=(sign -certs "$cert" -key "$key" -h sha256 -n VELDORIN)
# The password file's first line, without its line end, whatever
# osslsigncode's version makes of one.
motdepasse=
if [ -n "${VELDORIN_SIGN_PASS_FILE:-}" ]; then
  IFS= read -r motdepasse <"$VELDORIN_SIGN_PASS_FILE" || [ -n "$motdepasse" ] ||
    { echo "sign.sh: $VELDORIN_SIGN_PASS_FILE: no password" >&2; rm -f "$out"; exit 1; }
  motdepasse=${motdepasse%$'\r'}
elif [ -n "${VELDORIN_SIGN_PASS:-}" ]; then
  motdepasse=$VELDORIN_SIGN_PASS
fi
if [ -n "$motdepasse" ]; then
  (umask 077 && printf '%s' "$motdepasse" >"$prive/pass")
  args+=(-readpass "$prive/pass")
fi
if [ -n "${VELDORIN_SIGN_TIMESTAMP:-}" ]; then
  args+=(-ts "$VELDORIN_SIGN_TIMESTAMP")
fi

# Without a terminal of its own: a wrong or missing password fails instead of
# waiting for someone to type one.
if setsid -w osslsigncode "${args[@]}" -in "$in" -out "$signe" </dev/null >"$prive/journal" 2>&1; then
  chmod --reference="$in" "$signe"
  mv -f "$signe" "$out"
  exit 0
fi
journal=$(cat "$prive/journal")
if [ -n "$motdepasse" ]; then journal=${journal//"$motdepasse"/"****"}; fi
printf 'sign.sh: %s not signed:\n%s\n' "$in" "$journal" >&2
rm -f "$out"
exit 1
