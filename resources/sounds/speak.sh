#!/usr/bin/env bash
# Speaks one word with espeak-ng and encodes it as mp3 with lame, silence trimmed.
#   speak.sh <espeak voice> <text> <output.mp3>
set -euo pipefail
export SOX_OPTS=-V1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
espeak-ng -v "$1" -s 135 -a 180 -w "$tmp/raw.wav" "$2"
sox "$tmp/raw.wav" -r 44100 -c 1 "$tmp/word.wav" silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse pad 0.05 0.1 norm -1
lame --quiet -b 96 "$tmp/word.wav" "$3"
