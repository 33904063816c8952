#!/usr/bin/env bash
# Registers the built application with the desktop for the current user: a launcher entry and the
# handler of its own URL scheme, so "xdg-open nimboloanimalpark:..." starts it and opens the game.
# Run after scripts/run.sh (or any build of the default preset) has built build/default/bin/app.
set -euo pipefail
cd "$(dirname "$0")/.."
app="$PWD/build/default/bin/app"
[ -x "$app" ] || { echo "build the application first (bash scripts/run.sh)" >&2; exit 1; }
dir="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$dir"
sed "s|@APP@|$app|" app/nimbolo-animalpark.desktop.in > "$dir/nimbolo-animalpark.desktop"
command -v xdg-mime >/dev/null || { echo "xdg-mime is missing: apt-get install xdg-utils" >&2; exit 1; }
xdg-mime default nimbolo-animalpark.desktop x-scheme-handler/nimboloanimalpark
command -v update-desktop-database >/dev/null && update-desktop-database "$dir" || true
echo "installed $dir/nimbolo-animalpark.desktop"
