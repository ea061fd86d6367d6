#!/usr/bin/env bash
# Exporting a whole archive: kladdenblatt-pgn writes N game files as one PGN
# database in one call; Debian's pgn-extract -s reads the same N games back as
# PGN (parsing and checking every move) and writes them out again. Both side by
# side, median of RUNS runs, wall-clock and CPU time.
# Usage: bench/pgnvergleich.sh [N] [RUNS]   (needs a Release build: cmake --preset release)
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-1000}
runs=${2:-11}
bin=build/release

extract=$(command -v pgn-extract || true)
[[ -z $extract && -x /usr/games/pgn-extract ]] && extract=/usr/games/pgn-extract
if [[ -z $extract ]]; then
  echo "pgn-extract fehlt; installieren mit: sudo apt-get install pgn-extract" >&2
  exit 1
fi

cmake --build --preset release --target kladdenblatt-pgn pgn_zufallsspiele >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin/bench/pgn_zufallsspiele" "$tmp/spiele" "$n"
spiele=("$tmp"/spiele/*.brt)
"$bin/pgn/kladdenblatt-pgn" -o "$tmp/archiv.pgn" "${spiele[@]}"
# pgn-extract must read every game without a complaint, or the comparison is void.
gelesen=$("$extract" -r "$tmp/archiv.pgn" 2>&1 | grep -v '^? - ?' | grep -v '^Processing' || true)
if [[ $gelesen != "Games: $n$n games matched out of $n." && $gelesen != *"$n games matched out of $n."* ]]; then
  echo "pgn-extract liest das Archiv nicht sauber:" >&2
  echo "$gelesen" >&2
  exit 1
fi

TIMEFORMAT='%R %U %S'
k="$tmp/k.txt"; p="$tmp/p.txt"
: >"$k"; : >"$p"
export_lauf() { { time "$bin/pgn/kladdenblatt-pgn" -o "$tmp/aus.pgn" "${spiele[@]}"; } 2>>"$k"; }
extract_lauf() { { time "$extract" -s -o/dev/null "$tmp/archiv.pgn" 2>/dev/null; } 2>>"$p"; }
for i in $(seq "$runs"); do
  # alternate the order so that neither program always runs on a warmer cache
  if (( i % 2 )); then export_lauf; extract_lauf; else extract_lauf; export_lauf; fi
done
cmp -s "$tmp/aus.pgn" "$tmp/archiv.pgn"

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
kw=$(awk '{print $1}' "$k" | median); pw=$(awk '{print $1}' "$p" | median)
kc=$(awk '{print $2 + $3}' "$k" | median); pc=$(awk '{print $2 + $3}' "$p" | median)
awk -v n="$n" -v kw="$kw" -v pw="$pw" -v kc="$kc" -v pc="$pc" 'BEGIN {
  printf "%d Partien                 %10s %10s\n", n, "Zeit (ms)", "CPU (ms)"
  printf "%-30s %10.0f %10.0f\n", "kladdenblatt-pgn (Export)", kw * 1000, kc * 1000
  printf "%-30s %10.0f %10.0f\n", "pgn-extract -s (Lesen)", pw * 1000, pc * 1000
  printf "%-30s %10.2f %10.2f\n", "Verhaeltnis", kw / pw, (pc > 0 ? kc / pc : 0)
}'
