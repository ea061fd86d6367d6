#!/usr/bin/env bash
# Start-up time (until the window is mapped) and peak memory of Kladdenblatt
# against a bare Qt window of the same size, side by side under Xvfb.
# Usage: bench/startvergleich.sh [RUNS]   (needs a Release build: cmake --preset release)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
bin=build/release
cmake --build --preset release --target kladdenblatt leeres_fenster startmessung >/dev/null

display=:93
Xvfb "$display" -noreset -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

k=(); l=()
for i in $(seq "$runs"); do
  # alternate the order so that neither program always runs on a warmer cache
  if (( i % 2 )); then
    k+=("$("$bin/bench/startmessung" "$bin/ui/kladdenblatt")")
    l+=("$("$bin/bench/startmessung" "$bin/bench/leeres_fenster")")
  else
    l+=("$("$bin/bench/startmessung" "$bin/bench/leeres_fenster")")
    k+=("$("$bin/bench/startmessung" "$bin/ui/kladdenblatt")")
  fi
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
km=$(printf '%s\n' "${k[@]}" | awk '{print $1}' | median)
lm=$(printf '%s\n' "${l[@]}" | awk '{print $1}' | median)
kk=$(printf '%s\n' "${k[@]}" | awk '{print $2}' | median)
lk=$(printf '%s\n' "${l[@]}" | awk '{print $2}' | median)
awk -v km="$km" -v lm="$lm" -v kk="$kk" -v lk="$lk" 'BEGIN {
  printf "%-16s %12s %14s\n", "", "start (ms)", "VmHWM (MiB)"
  printf "%-16s %12.1f %14.1f\n", "kladdenblatt", km, kk / 1024
  printf "%-16s %12.1f %14.1f\n", "leeres_fenster", lm, lk / 1024
  printf "%-16s %12.2f %14.2f\n", "Verhaeltnis", km / lm, kk / lk
}'
