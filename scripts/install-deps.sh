#!/usr/bin/env bash
# Installs, on Debian 12, whatever building, running and testing need and is
# missing. Run as root or through sudo; does nothing when all is there.
set -euo pipefail

packages=(
  cmake make g++ googletest              # native build and GoogleTest sources
  g++-mingw-w64-i686                     # the 32-bit Windows build
  wine wine32:i386 xvfb                  # running it: a real Win32 on a virtual display
  wine64 g++-mingw-w64-x86-64            # and in WoW64, as on 64-bit Windows
  locales                                # the Japanese locale a prefix is started in
  imagemagick x11-utils                  # screenshots of the windows under test
  clang libclang-rt-14-dev               # libFuzzer targets
  clang-format                           # the committed code layout, checked by the tests
  wixl msitools zip unzip                # the Windows Installer package and the portable ZIP
  jq                                     # the command lines of the CTest entries, read by a check
  libxml2-utils                          # xmllint: the administrative templates are well-formed
  osslsigncode openssl                   # Authenticode signatures and their test certificate
)

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi

update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
  update=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ] || [ $update -eq 1 ]; then
  echo "Installation des paquets manquants : ${missing[*]:-(aucun)}"
  "${sudo[@]}" apt-get update -q
  if [ ${#missing[@]} -gt 0 ]; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
  fi
fi
