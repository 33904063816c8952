#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test under Xvfb.
# A failing test is run once more before it counts as failed: under load, a GL test can lose
# its connection to the X server; a test that fails twice fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset test >/dev/null
cmake --build --preset test
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset test -j "$(nproc)" --repeat until-pass:2 "$@"
