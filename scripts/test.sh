#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset test >/dev/null
cmake --build --preset test
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset test -j "$(nproc)" "$@"
