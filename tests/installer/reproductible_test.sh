#!/usr/bin/env bash
# The same sources build the same bytes: a second tree, configured and built
# from scratch beside the first, gives a veldorin.exe and a portable ZIP
# identical to the first tree's, and the same templates' ZIP.
#   reproductible_test.sh SOURCES BUILD TOOLCHAIN BUILD_TYPE EPOCH ZIP SIGNED(ON|OFF) ADMX_ZIP
set -uo pipefail
sources=${1:?source tree}
build=${2:?first tree}
toolchain=${3:?toolchain file}
type=${4:?build type}
epoch=${5:?dates of the ZIP}
zip=${6:?ZIP name}
signe=${7:-OFF}
admx=${8:?templates ZIP name}

second="$build/reproductible"
rm -rf "$second"
debut=$(date +%s%N)
# Unsigned, with the first tree's dates: the same inputs.
if ! env -u VELDORIN_SIGN_CERT -u VELDORIN_SIGN_KEY SOURCE_DATE_EPOCH="$epoch" \
     cmake -S "$sources" -B "$second" --toolchain "$toolchain" -DCMAKE_BUILD_TYPE="$type" >"$second.log" 2>&1 ||
   ! cmake --build "$second" -j "$(nproc)" --target veldorin veldorin_zip veldorin_admx >>"$second.log" 2>&1; then
  cat "$second.log"
  exit 1
fi
ms=$((($(date +%s%N) - debut) / 1000000))
printf '[ mesure ] second arbre configuré et construit : %d.%03d s\n' $((ms / 1000)) $((ms % 1000))

fautes=0
compare() {  # name first second
  if cmp "$2" "$3"; then
    echo "ok    $1 identique ($(stat -c %s "$2") octets)"
  else
    echo "FAUX  $1 diffère: $(cmp -l "$2" "$3" | wc -l) octets, les premiers:"
    cmp -l "$2" "$3" | head -5
    fautes=$((fautes + 1))
  fi
}
if [ "$signe" = ON ]; then
  # A signature holds the time of signing: the program without its signature is
  # the one compared, and the ZIP, which holds the signed one, is not.
  osslsigncode remove-signature -in "$build/veldorin.exe" -out "$second/premier-sans-signature.exe" >/dev/null
  compare veldorin.exe "$second/premier-sans-signature.exe" "$second/veldorin.exe"
  echo "      (construction signée : le ZIP contient le programme signé et n'est pas comparé)"
else
  compare veldorin.exe "$build/veldorin.exe" "$second/veldorin.exe"
  compare "$zip" "$build/$zip" "$second/$zip"
fi
# No program inside: the same bytes, signed or not.
compare "$admx" "$build/$admx" "$second/$admx"
[ "$fautes" -eq 0 ] && rm -rf "$second" "$second.log"
[ "$fautes" -eq 0 ]
