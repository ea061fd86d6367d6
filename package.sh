#!/usr/bin/env bash
# Installs what is missing, builds the two programs (Release) and makes the
# Debian package build/release/paket/kladdenblatt_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target kladdenblatt kladdenblatt-pgn gepackte_dateien
cpack --preset release
