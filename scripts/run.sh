#!/usr/bin/env bash
# Quick start: installs what is missing, builds the program and shows it at
# work under Wine, in a prefix of its own kept in build/run-prefix.
# With a display: the program in a Wine virtual desktop (windows get the frames,
# focus and z-order of Windows); arguments are passed on (a script path, in
# Windows form, to try an interception).
# Without one: the road of a script played on a virtual display and told:
# install by the package, a listed script runs, an unlisted one is blocked,
# the settings window, removal by the package. Screenshots in build/demo/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" win32 >/dev/null

export WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

nouveau_prefixe() {
  wineboot -i >/dev/null 2>&1
  # The program starts its own Wine session on the display it is given.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}

if [ -n "${DISPLAY:-}" ]; then
  export WINEPREFIX="$root/build/run-prefix"
  [ -d "$WINEPREFIX" ] || nouveau_prefixe
  # The whitelist lives beside the executable, so the program gets a folder of
  # its own in the prefix, as it would on Windows.
  dest="$WINEPREFIX/drive_c/VELDORIN"
  mkdir -p "$dest"
  cp "$root/build/win32/veldorin.exe" "$dest/veldorin.exe"
  # Every window of the prefix in one Wine virtual desktop, so that they have
  # their frames whatever the display's window manager.
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d VELDORIN /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v VELDORIN /d 1024x768 /f >/dev/null 2>&1
  exec wine 'C:\VELDORIN\veldorin.exe' "$@"
fi

# No display: a fresh prefix each time, so that the road starts where a new
# machine does.
demo="$root/build/demo"
export WINEPREFIX="$demo/prefix"
rm -rf "$demo"
mkdir -p "$demo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$demo/display" >"$demo/xvfb.log" 2>&1 &
xvfb=$!
fin() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb" >/dev/null 2>&1 || true
}
trap fin EXIT
for _ in $(seq 100); do [ -s "$demo/display" ] && break; sleep 0.1; done
export DISPLAY=":$(tr -d '\n' <"$demo/display")"

echo "Aucun écran (DISPLAY) : démonstration sur un écran virtuel Xvfb ($DISPLAY)."
nouveau_prefixe
# Every window in one Wine virtual desktop, so that they have their frames.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d VELDORIN /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v VELDORIN /d 1024x768 /f >/dev/null 2>&1
wineserver -p >/dev/null 2>&1 || true

exe='C:\Program Files\VELDORIN\veldorin.exe'
scripts="$WINEPREFIX/drive_c/demo"
mkdir -p "$scripts"
vbs() {  # a script that writes its own name and the time into C:\demo\$1.txt
  printf 'Set f = CreateObject("Scripting.FileSystemObject").CreateTextFile("C:\\demo\\%s.txt")\r\nf.Write "%s.vbs a tourne le " & Now\r\nf.Close\r\n' "$1" "$1"
}
vbs autorise >"$scripts/autorise.vbs"
vbs bloque >"$scripts/bloque.vbs"
secondes() {  # since $1 (date +%s%N), as seconds with two decimals
  local ms=$(( ($(date +%s%N) - $1) / 1000000 ))
  printf '%d.%02d' $((ms / 1000)) $((ms % 1000 / 10))
}
ouvrir() {  # as a double-click does: the type's default verb (wine start asks for "open")
  wine rundll32 shell32.dll,ShellExec_RunDLL "$1" >/dev/null 2>&1
}
attendre() {  # until the file is there, at most $2 tenths of a second
  for _ in $(seq "$2"); do [ -e "$1" ] && return 0; sleep 0.1; done
  return 1
}
verbe() { wine reg query 'HKCR\VBSFile\Shell' /ve 2>/dev/null | tr -d '\r' | awk 'NF>=3 {print $NF}'; }

msi=$(winepath -w "$root/build/win32/veldorin.msi")
debut=$(date +%s%N)
wine msiexec /i "$msi" /qn >/dev/null 2>&1
echo "1. Paquet installé en silence (msiexec /i veldorin.msi /qn) en $(secondes "$debut") s :"
echo "   verbe des .vbs : $(verbe) ; /verifier : $(wine "$exe" /verifier >/dev/null 2>&1; echo $?) (0 = les huit types protégés)"

wine "$exe" /ajouter 'C:\demo\autorise.vbs' >/dev/null 2>&1
ouvrir 'C:\demo\autorise.vbs'
if attendre "$scripts/autorise.txt" 200; then
  echo "2. C:\\demo\\autorise.vbs, dans la liste blanche, ouvert comme par un double-clic : il s'exécute."
  echo "   Il a écrit C:\\demo\\autorise.txt : « $(tr -d '\r' <"$scripts/autorise.txt") »"
else
  echo "2. C:\\demo\\autorise.vbs, dans la liste blanche, ne s'est pas exécuté (inattendu)."
fi

ouvrir 'C:\demo\bloque.vbs'
sleep 4
import -display "$DISPLAY" -window root "$demo/bandeau.png"
if [ -e "$scripts/bloque.txt" ]; then
  echo "3. C:\\demo\\bloque.vbs, hors de la liste, s'est exécuté (inattendu)."
else
  echo "3. C:\\demo\\bloque.vbs, hors de la liste : bloqué, rien n'a été écrit ; le bandeau rouge : $demo/bandeau.png"
fi
wine taskkill /f /im veldorin.exe >/dev/null 2>&1 || true
sleep 1

wine "$exe" >/dev/null 2>&1 &
sleep 5
import -display "$DISPLAY" -window root "$demo/reglages.png"
echo "4. La fenêtre de paramétrage (liste blanche, WSH) : $demo/reglages.png"
wine taskkill /f /im veldorin.exe >/dev/null 2>&1 || true
sleep 1

debut=$(date +%s%N)
wine msiexec /x "$msi" /qn >/dev/null 2>&1
echo "5. Paquet retiré en silence (msiexec /x veldorin.msi /qn) en $(secondes "$debut") s :"
sleep 2
if [ -e "$WINEPREFIX/drive_c/Program Files/VELDORIN" ]; then
  etat="dossier encore là (inattendu)"
else
  etat="dossier du programme supprimé"
fi
echo "   verbe des .vbs : $(verbe) (celui d'origine) ; $etat."
