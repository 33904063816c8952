#!/usr/bin/env bash
# Draws the sprite scene of bench/SpriteScene.h with the engine (bench/sprite_scene_bench.cpp)
# and with SFML (bench/sfml, a build of its own made here and nowhere else) under one X display,
# interleaved, and prints the median frame times (ms) and the ratios engine / SFML as a Markdown
# table.
#
#   bash scripts/sprite_scene_compare.sh [REPETITIONS [FRAMES]]     (default 5 x 100)
#
# Environment: SAMPLING=nearest (default, SFML's default) or linear (the engine's default), for
# both programs; SCENES="8:1000 8:10000 ..." (side:count pairs) to run a subset. Needs
# libsfml-dev; the comparison is a measurement for people, not a test: nothing here runs in CI.
set -euo pipefail
cd "$(dirname "$0")/.."
reps=${1:-5}
frames=${2:-100}
sampling=${SAMPLING:-nearest}
scenes=${SCENES:-"8:1000 8:10000 8:50000 64:1000 64:10000 64:50000"}

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

cmake --preset bench >/dev/null
ninja -C build/bench -j3 sprite_scene_bench >/dev/null
cmake -S bench/sfml -B build/bench-sfml -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build/bench-sfml sfml_sprite_scene >/dev/null
engine=build/bench/bin/sprite_scene_bench
sfml=build/bench-sfml/sfml_sprite_scene

results=$(mktemp)
trap 'rm -f "$results"' EXIT
# One engine run: prints "<drawing> <side> <count> <median ms>".
run_engine() {
  local drawing=$1 side=$2 count=$3
  "$engine" --frames="$frames" --benchmark_filter="^$drawing/$sampling/$side/$count/" 2>/dev/null |
    awk -v d="$drawing" -v s="$side" -v n="$count" \
      '/median_ms=/ { sub(/.*median_ms=/, ""); print d, s, n, $1 + 0 }'
}
# One SFML run: prints "<drawing> <side> <count> <median ms>".
run_sfml() {
  local drawing=$1 side=$2 count=$3
  "$sfml" "$count" "$frames" "$drawing" "$side" "$sampling" 2>/dev/null |
    awk -v d="sfml_$drawing" -v s="$side" -v n="$count" \
      '/median_ms=/ { sub(/.*median_ms=/, ""); print d, s, n, $1 + 0 }'
}

for ((rep = 1; rep <= reps; ++rep)); do
  for scene in $scenes; do
    side=${scene%%:*}
    count=${scene##*:}
    run_engine self "$side" "$count" >>"$results"
    run_sfml sprites "$side" "$count" >>"$results"
    run_engine batch "$side" "$count" >>"$results"
    run_sfml array "$side" "$count" >>"$results"
  done
  echo "repetition $rep of $reps done" >&2
done

echo "Sprite scene, 960 x 640, $sampling sampling, median of $reps runs x $frames frames, ms a frame (ratio engine / SFML):"
echo
echo "| scene | engine self-rendered | SFML sprites | ratio | engine batch node | SFML vertex array | ratio |"
echo "|---|---|---|---|---|---|---|"
for scene in $scenes; do
  side=${scene%%:*}
  count=${scene##*:}
  awk -v s="$side" -v n="$count" '
    function median(key,    k, i, j, t, v) {
      k = cnt[key]
      for (i = 1; i <= k; ++i) v[i] = val[key, i]
      for (i = 1; i <= k; ++i) for (j = i + 1; j <= k; ++j) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      return k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
    }
    $2 == s && $3 == n { val[$1, ++cnt[$1]] = $4 }
    END {
      es = median("self"); ps = median("sfml_sprites"); eb = median("batch"); pb = median("sfml_array")
      printf "| %s x %s px | %.3g | %.3g | %.2f | %.3g | %.3g | %.2f |\n", n, s, es, ps, es / ps, eb, pb, eb / pb
    }' "$results"
done
