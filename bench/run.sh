#!/usr/bin/env bash
# Builds a tree of its own (build/bench), starts a Wine environment of its own
# and runs in it the launch benchmark, the start-up benchmark and the banner's
# idle cost, then one table of every figure against its target. --meme-nom
# goes to bench_launch.exe, --mesures N to both; --demarrage runs the start-up
# benchmark alone.
#   bash bench/run.sh [--meme-nom] [--mesures N] [--demarrage]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Not build/win32: a benchmark never races a test build over the same files.
build=$root/build/bench
env_dir=$build/bench-env

lancement=()
demarrage=()
seul=
while [ $# -gt 0 ]; do
  case "$1" in
    --meme-nom) lancement+=("$1") ;;
    --mesures) lancement+=("$1" "${2:?--mesures N}"); demarrage+=("$1" "$2"); shift ;;
    --demarrage) seul=1 ;;
    *) echo "usage: bash bench/run.sh [--meme-nom] [--mesures N] [--demarrage]" >&2; exit 2 ;;
  esac
  shift
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" --toolchain "$root/cmake/mingw-i686.cmake"
fi
# Only what the benchmark runs: a test being edited elsewhere must not stop it.
cmake --build "$build" -j8 --target veldorin bare_launcher empty_window bench_launch bench_idle bench_startup

# The banner's sound finds no card here and the sound library says so, on
# every blocked start: those lines would bury the figures. They come with the
# program's own output, which wine-run.sh gives on stdout.
exec 2> >(grep --line-buffered -v '^ALSA lib' >&2)
resume=$build/resume.txt
: >"$resume"
# A benchmark's output as it comes, but for its lines for the last table
# ("@ name figures..."), kept aside.
montrer() {
  tr -d '\r' | grep --line-buffered -v '^ALSA lib' | tee -a "$resume" | grep --line-buffered -v '^@ ' || true
}
# Not the tests' environment: a benchmark may run while ctest does.
trap '"$root/tests/env/wine-env.sh" stop "$env_dir"' EXIT
"$root/tests/env/wine-env.sh" start "$env_dir" win32
if [ -z "$seul" ]; then
  "$root/tests/env/wine-run.sh" "$env_dir" "$build/bench_launch.exe" "${lancement[@]}" | montrer
  echo
fi
"$root/tests/env/wine-run.sh" "$env_dir" "$build/bench_startup.exe" "${demarrage[@]}" | montrer
echo

# Every figure of the start-up and launch against its target, in one table.
tableau() {
  awk '
    # Padded to a width in characters: the names hold accents, in UTF-8.
    function col(s, n,   c) {
      c = s
      return s sprintf("%" (n - length(s) + gsub(/[\200-\277]/, "", c)) "s", "")
    }
    function ligne(nom, v, n, unite, cible, complet,   r, tenue) {
      r = n > 0 ? v / n : 0
      tenue = !complet ? "?" : (r <= cible ? "oui" : "non")
      printf("| %s | %8.1f %s | %8.1f %s | %6.2fx | <= %5.2fx | %-5s |\n", col(nom, 50), v, unite, n,
             unite, r, cible, tenue)
    }
    $1 != "@" { next }
    $2 == "lancement" { ligne("lancement autorisé, " $3 " entrées (x lanceur nu)", $4, $5, "ms", $6, $7) }
    $2 == "regle_dossier" { ligne("règle de dossier 5 niveaux plus haut, " $3 " entrées", $4, $5, "ms", $6, $7) }
    $2 == "lancement_strategie" { ligne("lancement, ListeBlanche de " $3 " (x lanceur nu)", $4, $5, "ms", $6, $7) }
    $2 == "lancement_numerotee" { ligne("lancement, ListeBlanche de " $3 " numérotées", $4, $5, "ms", $6, $7) }
    $2 == "epingle" { ligne("lancement épinglé, script de 1 Mio (x lanceur nu)", $3, $4, "ms", $5, $6) }
    $2 == "bandeau" { ligne("bandeau visible (x fenêtre vide)", $3, $4, "ms", $5, $6) }
    $2 == "reglages" { ligne("réglages visibles, résumé rempli (x fenêtre vide)", $3, $4, "ms", $5, $6) }
    $2 == "pic_bandeau" { ligne("pic de mémoire, bandeau (x fenêtre vide)", $3, $4, "Mo", $5, $6) }
    $2 == "pic_reglages" { ligne("pic de mémoire, réglages (x fenêtre vide)", $3, $4, "Mo", $5, $6) }
    $2 == "taille" {
      tenue = ($3 <= 0) ? "?" : (($3 <= $4) ? "oui" : "non")
      printf("| %s | %8.1f Ko |             |         | <= %3.0f Ko | %-5s |\n", col("veldorin.exe", 50),
             $3 / 1024, $4 / 1024, tenue)
    }
  ' "$resume"
}
echo "Tableau d'ensemble (médianes ; la commande de test complète se mesure à part, par ctest) :"
echo
echo "| mesure                                             | veldorin    | référence   | rapport | cible     | tenue |"
echo "|:---------------------------------------------------|------------:|------------:|--------:|----------:|:-----:|"
tableau
[ -n "$seul" ] && exit 0
echo

# The banner's idle cost, read from the Linux side: Wine does not report the
# CPU times of another process.
"$root/tests/env/wine-run.sh" "$env_dir" "$build/bench_idle.exe" > >(montrer) &
idle=$!
pid=
for _ in $(seq 200); do
  # Only this environment's banner: another run of this benchmark starts one
  # under the same path.
  for p in $(pgrep -f 'veldorin-bench.repos.veldorin.exe' || true); do
    if { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$env_dir/prefix"; then
      pid=$p
      break
    fi
  done
  [ -n "$pid" ] && break
  sleep 0.05
done
if [ -n "$pid" ]; then
  sleep 1.5
  hz=$(getconf CLK_TCK)
  # Each foreground query is a request to the wineserver: its share is shown too.
  server=$(cat "$env_dir/wineserver.pid")
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  s0=$(awk '{print $14 + $15}' "/proc/$server/stat")
  sleep 8
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  s1=$(awk '{print $14 + $15}' "/proc/$server/stat")
  awk -v d="$((t1 - t0))" -v s="$((s1 - s0))" -v hz="$hz" 'BEGIN {
    printf "Bandeau au repos, mesure Linux sur 8 s : %.2f %% d'"'"'un coeur (cible : moins de 2 %%), wineserver %.2f %%\n",
           100 * d / hz / 8, 100 * s / hz / 8 }'
fi
wait "$idle"
