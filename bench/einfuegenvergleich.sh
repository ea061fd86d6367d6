#!/usr/bin/env bash
# Ctrl+V on a large X clipboard, under Xvfb: time from the key to the box or
# the list of games, and peak memory before and after, for a clipboard of
# 100 MB that is refused (its owner names the size, or names less, so that
# 64 MiB come before the refusal) and for one of 60 MB that is taken.
# Usage: bench/einfuegenvergleich.sh   (needs a Release build: cmake --preset release)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release
cmake --build --preset release --target kladdenblatt einfuegenmessung >/dev/null

display=:94
Xvfb "$display" -noreset -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
XDG_STATE_HOME=$(mktemp -d)
export XDG_STATE_HOME
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$XDG_STATE_HOME"' EXIT

printf '%-34s %10s %12s %12s %12s\n' "" "ms" "VmHWM vor" "VmHWM nach" "gesendet"
messe() {
  read -r ms vor nach gesendet < <("$bin/bench/einfuegenmessung" "$bin/ui/kladdenblatt" "$2" "$3")
  awk -v n="$1" -v ms="$ms" -v v="$vor" -v a="$nach" -v g="$gesendet" 'BEGIN {
    printf "%-34s %10s %9.1f MiB %9.1f MiB %8.1f MiB\n", n, ms, v / 1024, a / 1024, g / 1048576 }'
}
messe "100 MB, Größe genannt (abgelehnt)" 100000000 0
messe "100 MB, weniger genannt (abgelehnt)" 100000000 1
messe "60 MB, angenommen (Auswahlliste)" 60000000 1
