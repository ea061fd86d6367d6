#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts Kladdenblatt.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target kladdenblatt
exec ./build/release/ui/kladdenblatt "$@"
