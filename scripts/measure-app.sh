#!/usr/bin/env bash
# Measures the application under Xvfb by driving its real window with xdotool: the times from
# launch to the window's first paint and to the first engine frame shown, the CPU cost a frame
# (all threads of the application, rasterisation included; the main thread; the engine's frame
# ticks) while the panorama is dragged through all sixteen pages, and the peak resident memory
# (VmHWM) after the title, the whole panorama and back. The X server's own work is not counted.
#
# Usage: scripts/measure-app.sh [-n runs] [-s scale] [-m] [app ...]
#   Several apps are run interleaved (a, b, a, b, ...); medians per app are printed at the end.
#   -m lists, after each run, the mappings that hold the most resident memory (from smaps).
#   Default: 5 runs, screen scale 2, build/default/bin/app. Needs xvfb-run and xdotool.
set -euo pipefail

runs=5
scale=2
mappings=
while getopts "n:s:m" opt; do
    case "$opt" in
    n) runs=$OPTARG ;;
    s) scale=$OPTARG ;;
    m) mappings=-m ;;
    *) echo "usage: $0 [-n runs] [-s scale] [-m] [app ...]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
root=$(cd "$(dirname "$0")/.." && pwd)
apps=("$@")
[ ${#apps[@]} -gt 0 ] || apps=("$root/build/default/bin/app")

if [ -z "${MEASURE_APP_INNER:-}" ]; then
    command -v xdotool >/dev/null || { echo "measure-app: xdotool is missing (apt-get install xdotool)" >&2; exit 1; }
    exec env MEASURE_APP_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" -n "$runs" -s "$scale" $mappings "${apps[@]}"
fi

# Waits (up to 30 s) until the log holds a line matching the pattern.
wait_for_log() {
    for _ in $(seq 300); do
        grep -q "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "measure-app: timed out waiting for '$2' in $1" >&2
    return 1
}

# Drags the pointer from (x, y) by dx points in 12 steps of one frame each.
drag() {
    local x=$1 y=$2 dx=$3 i
    xdotool mousemove $((x * scale)) $((y * scale)) mousedown 1
    for i in $(seq 12); do
        xdotool mousemove $(((x + dx * i / 12) * scale)) $((y * scale))
        sleep 0.016
    done
    xdotool mouseup 1
    sleep 0.1
}

# The mappings of a process with the most resident memory, in MB, anonymous ones as [anon].
largest_mappings() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anon]" }
         /^Rss:/ { rss[name] += $2 }
         END { for (n in rss) if (rss[n] >= 1024) printf "  %8.1f MB  %s\n", rss[n] / 1024, n }' "/proc/$1/smaps" | sort -rn
}

# One run: prints "first_paint_s first_engine_frame_s frame_ms main_ms engine_ms fps vmhwm_mb".
measure_once() {
    local app=$1 home log pid t0
    home=$(mktemp -d)
    log="$home/app.log"
    t0=$(date +%s.%N)
    APPBOX_HOME_ROOT="$home" APPBOX_SCREEN_SCALE="$scale" APPBOX_FRAME_STATS=1 SDL_AUDIODRIVER=dummy \
        "$app" 2>"$log" &
    pid=$!
    wait_for_log "$log" "FrameStats: first \(engine \)\?frame"
    sleep 3                                  # the title scene settles
    xdotool mousemove $((140 * scale)) $((240 * scale)) click 1   # play
    sleep 3                                  # the title flies out, the panorama comes in
    echo "mark drag-start $(date +%s.%N)" >>"$log.marks"
    for _ in $(seq 32); do drag 360 160 -240; done                # 16 pages of 480 points
    echo "mark drag-end $(date +%s.%N)" >>"$log.marks"
    xdotool mousemove $((28 * scale)) $((16 * scale)) click 1     # back to the title
    sleep 3
    local hwm
    hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    [ -z "$mappings" ] || largest_mappings "$pid" >&2
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v t0="$t0" -v hwm="$hwm" -v marks="$log.marks" '
        BEGIN {
            while ((getline line < marks) > 0) { split(line, f, " "); m[f[2]] = f[3] }
        }
        /FrameStats: first window paint at/ { paint = $NF - t0 }
        /FrameStats: first (engine )?frame at/ { first = $NF - t0 }
        /FrameStats: frames/ {
            t = $5; if (t < m["drag-start"] || t > m["drag-end"]) next
            if (!n++) { f0 = $3; t0s = t; c0 = $7; h0 = $9; e0 = $11 }
            f1 = $3; t1s = t; c1 = $7; h1 = $9; e1 = $11
        }
        END {
            if (n < 2) { print "measure-app: too few frame reports while dragging" > "/dev/stderr"; exit 1 }
            frames = f1 - f0
            if (paint == "" || paint > first) paint = first
            printf "%.3f %.3f %.2f %.2f %.2f %.1f %.1f\n", paint, first, 1000 * (c1 - c0) / frames, 1000 * (h1 - h0) / frames,
                1000 * (e1 - e0) / frames, frames / (t1s - t0s), hwm / 1024
        }' "$log"
    rm -rf "$home"
}

results=$(mktemp -d)
for run in $(seq "$runs"); do
    for i in "${!apps[@]}"; do
        line=$(measure_once "${apps[$i]}")
        echo "run $run ${apps[$i]}: $line" >&2
        echo "$line" >>"$results/$i"
    done
done

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
echo "screen scale $scale, medians of $runs runs:"
printf "%-40s %13s %14s %13s %8s %10s %5s %9s\n" app "first paint s" "engine frame s" "CPU ms/frame" "main ms" "engine ms" fps "VmHWM MB"
for i in "${!apps[@]}"; do
    cols=()
    for c in 1 2 3 4 5 6 7; do cols+=("$(cut -d' ' -f$c "$results/$i" | median)"); done
    printf "%-40s %13s %14s %13s %8s %10s %5s %9s\n" "${apps[$i]}" "${cols[@]}"
done
rm -rf "$results"
