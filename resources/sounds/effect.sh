#!/usr/bin/env bash
# Synthesises one sound of the bundle with sox; mp3 files are encoded by lame.
#   effect.sh <name> <output file>
set -euo pipefail
export SOX_OPTS=-V1
name=$1
out=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
R=(-r 44100 -c 1 -b 16)

# Writes one part to a new file and prints its name.
part() { local f; f=$(mktemp -p "$tmp" XXXXXX.wav); sox -n "${R[@]}" "$f" "$@"; echo "$f"; }
sil() { part trim 0 "$1"; }
# Joins the given parts one after another into $tmp/mix.wav.
join() { sox "$@" "$tmp/mix.wav"; }
# Plays the given parts together into $tmp/mix.wav.
mixall() { sox -m "$@" "$tmp/mix.wav"; }

# A melody: note:beats ... at the tempo's beat length, plucked, with a soft fifth below.
melody() {
  local beat=$1 voice=$2; shift 2
  local files=()
  for nb in "$@"; do
    local note=${nb%:*} beats=${nb#*:}
    local d; d=$(awk "BEGIN { print $beat * $beats }")
    local f="$tmp/$voice-$note-$d.wav" # each distinct note is made once
    if [ ! -f "$f" ]; then
      if [ "$note" = "r" ]; then sox -n "${R[@]}" "$f" trim 0 "$d"
      else sox -n "${R[@]}" "$f" synth "$d" "$voice" "$note" fade 0.005 "$d" 0.06 gain -6; fi
    fi
    files+=("$f")
  done
  local f; f=$(mktemp -p "$tmp" XXXXXX.wav)
  sox "${files[@]}" "$f"
  echo "$f"
}

case $name in
  boxClick.wav)
    join "$(part synth 0.035 sine 1900 fade 0 0.035 0.03)" "$(part synth 0.03 sine 2600 fade 0 0.03 0.025 gain -6)" ;;
  zhuchif.mp3) # pig munching: grunts between crunches
    g() { part synth 0.16 sawtooth 190:130 lowpass 800 tremolo 28 70 fade 0.01 0.16 0.05; }
    c() { part synth 0.06 whitenoise bandpass 1800 900 gain -10 fade 0 0.06 0.04; }
    join "$(g)" "$(c)" "$(sil 0.08)" "$(c)" "$(g)" "$(sil 0.1)" "$(c)" "$(c)" "$(g)" "$(sil 0.1)" "$(g)" ;;
  zhushuij.mp3) # snore: a rattling breath in, a whistle out
    join "$(part synth 0.9 brownnoise lowpass 500 tremolo 24 85 fade 0.3 0.9 0.3)" \
         "$(part synth 0.6 sine 700:420 gain -14 fade 0.1 0.6 0.3)" ;;
  ejiao.mp3) # swan honks
    h() { part synth 0.22 square 520:470 bandpass 900 500 tremolo 40 30 fade 0.01 0.22 0.06 gain -6; }
    join "$(h)" "$(sil 0.12)" "$(h)" "$(sil 0.1)" "$(part synth 0.32 square 560:480 bandpass 900 500 tremolo 40 30 fade 0.01 0.32 0.1 gain -6)" ;;
  yangj.mp3) # baa
    join "$(part synth 0.9 sawtooth 330:290 bandpass 900 700 tremolo 9 75 fade 0.04 0.9 0.25 gain -3)" ;;
  changjinglu.mp3) # a playful boing
    join "$(part synth 0.5 sine 180:620 tremolo 14 60 fade 0.01 0.5 0.15)" "$(part synth 0.25 sine 620:900 fade 0 0.25 0.15 gain -4)" ;;
  xiaodaishu.mp3) # the joey's squeaky chirps
    s() { part synth 0.12 sine 1300:1800 fade 0.01 0.12 0.05 gain -4; }
    join "$(s)" "$(sil 0.1)" "$(s)" "$(sil 0.1)" "$(part synth 0.25 sine 1500:2100 fade 0.01 0.25 0.1 gain -4)" ;;
  niujinai.mp3) # moo
    join "$(part synth 1.4 sawtooth 150:115 lowpass 700 tremolo 5 20 fade 0.1 1.4 0.4)" ;;
  niuchicao.mp3) # munching grass
    c() { part synth 0.07 whitenoise bandpass 1500 1000 fade 0 0.07 0.05 gain -6; }
    join "$(c)" "$(sil 0.15)" "$(c)" "$(sil 0.15)" "$(c)" "$(sil 0.15)" "$(c)" "$(sil 0.15)" "$(c)" ;;
  diaoluo.mp3) # a whistle down and a bonk
    join "$(part synth 0.2 sine 1400:500 fade 0 0.2 0.05 gain -4)" "$(part synth 0.12 sine 180:90 fade 0 0.12 0.1)" ;;
  wenhao.mp3) # a rising "huh?"
    join "$(part synth 0.35 triangle 260:520 bandpass 700 600 fade 0.02 0.35 0.1)" ;;
  penshui.mp3) # water spraying
    join "$(part synth 1.0 whitenoise highpass 1500 tremolo 18 30 fade 0.05 1.0 0.4 gain -6)" ;;
  hema.mp3) # the hippo's deep grunt
    join "$(part synth 0.7 sawtooth 85:60 lowpass 450 tremolo 22 60 fade 0.05 0.7 0.25 gain 3)" ;;
  qingwatiao.mp3) # ribbit and a hop
    r() { part synth 0.11 square 210 tremolo 45 90 lowpass 1200 fade 0 0.11 0.03 gain -6; }
    join "$(r)" "$(sil 0.05)" "$(r)" "$(part synth 0.25 sine 300:900 fade 0 0.25 0.1 gain -6)" ;;
  laohujianshen.mp3) # a short effortful growl
    mixall "$(part synth 0.28 brownnoise lowpass 600 fade 0.02 0.28 0.1)" "$(part synth 0.28 sawtooth 120:95 lowpass 600 fade 0.02 0.28 0.1 gain -4)" ;;
  laohuxiaosheng.mp3) # ha ha ha ha
    hh() { part synth 0.14 sawtooth "$1" bandpass 900 700 fade 0.01 0.14 0.05; }
    join "$(hh 260)" "$(sil 0.12)" "$(hh 245)" "$(sil 0.12)" "$(hh 230)" "$(sil 0.12)" "$(hh 210)" "$(sil 0.12)" "$(hh 190)" ;;
  lihua.mp3) # a cheerful pop and sparkle
    join "$(part synth 0.06 sine 500:1300 fade 0 0.06 0.03)" "$(melody 0.07 pluck C6:1 E6:1 G6:1 C7:3)" ;;
  maobaiyun.mp3) # surprise: a rising run and a pop
    join "$(melody 0.08 pluck C5:1 D5:1 E5:1 G5:1 A5:1 C6:1)" "$(part synth 0.1 sine 400:1600 fade 0 0.1 0.05)" "$(melody 0.12 pluck E6:1 G6:1 C7:4)" ;;
  luotuoxishui.mp3) # slurping water
    s() { part synth 0.3 sine 260:520 tremolo 16 80 fade 0.02 0.3 0.1 gain -4; }
    join "$(s)" "$(sil 0.1)" "$(s)" "$(sil 0.1)" "$(s)" "$(part synth 0.3 whitenoise bandpass 600 400 fade 0 0.3 0.2 gain -10)" ;;
  qiefei.mp3) # flapping flippers
    join "$(part synth 1.1 pinknoise bandpass 900 700 tremolo 11 95 fade 0.05 1.1 0.3 gain -2)" ;;
  laoshupax.mp3) # squeak squeak and scurrying
    q() { part synth 0.07 sine 2600:3300 fade 0 0.07 0.03 gain -6; }
    join "$(q)" "$(sil 0.05)" "$(q)" "$(part synth 0.5 whitenoise bandpass 3000 1500 tremolo 25 95 fade 0 0.5 0.2 gain -12)" ;;
  mao.mp3) # meow
    join "$(part synth 0.25 sawtooth 480:760 bandpass 1200 900 fade 0.03 0.25 0)" "$(part synth 0.4 sawtooth 760:430 bandpass 1200 900 fade 0 0.4 0.15)" ;;
  maojiao2.mp3) # an angry hiss-meow
    join "$(part synth 0.4 sawtooth 820:500 bandpass 1400 900 tremolo 30 50 fade 0.01 0.4 0.12)" ;;
  goujiao.mp3) # woof woof
    w() { part synth 0.16 sawtooth 330:170 bandpass 700 500 fade 0.01 0.16 0.06 gain 2; }
    join "$(w)" "$(sil 0.12)" "$(w)" ;;
  box_niao.mp3) # bird tweets
    t() { part synth 0.09 sine 2800:3800 fade 0 0.09 0.04 gain -6; }
    join "$(t)" "$(sil 0.06)" "$(t)" "$(sil 0.06)" "$(part synth 0.16 sine 3000:4200 fade 0 0.16 0.08 gain -6)" ;;
  box_panda.wav) # a soft boop
    join "$(part synth 0.25 sine 420:820 fade 0.01 0.25 0.12)" ;;
  box_tuoniao.mp3) # the ostrich's honk and steps
    h() { part synth 0.15 square 280:240 bandpass 700 400 fade 0.01 0.15 0.05 gain -6; }
    k() { part synth 0.05 brownnoise lowpass 300 fade 0 0.05 0.04; }
    join "$(h)" "$(sil 0.08)" "$(h)" "$(k)" "$(sil 0.1)" "$(k)" "$(sil 0.1)" "$(k)" ;;
  rest_sound.mp3) # a gentle chime for the rest screen
    join "$(melody 0.35 pluck G5:2 E5:2 C5:2 D5:1 E5:1 C5:4)" ;;
  welcomeBg.mp3) # title music: a bouncy loop of 16 beats
    mixall "$(melody 0.25 pluck C5:1 E5:1 G5:1 E5:1 F5:1 A5:1 G5:2 E5:1 G5:1 C6:1 G5:1 F5:1 D5:1 C5:2 \
                                   C5:1 E5:1 G5:1 E5:1 F5:1 A5:1 G5:2 A5:1 G5:1 F5:1 D5:1 E5:1 D5:1 C5:2)" \
           "$(melody 0.5 pluck C3:2 F3:2 C3:2 G3:2 C3:2 F3:2 G3:2 C3:2)" ;;
  gameBg.mp3) # play music: a lighter loop of 16 beats
    mixall "$(melody 0.25 pluck G5:1 A5:1 G5:1 E5:1 C5:2 E5:1 G5:1 A5:1 C6:1 A5:1 G5:1 E5:2 r:2 \
                                   G5:1 A5:1 G5:1 E5:1 D5:2 E5:1 D5:1 C5:1 D5:1 E5:1 D5:1 C5:2 r:2)" \
           "$(melody 0.5 pluck C3:2 A2:2 F2:2 G2:2 C3:2 A2:2 G2:2 C3:2)" ;;
  nimbolo.mp3) # home music
    mixall "$(melody 0.3 pluck E5:1 G5:1 A5:2 G5:1 E5:1 D5:2 C5:1 D5:1 E5:1 G5:1 E5:4 \
                                  E5:1 G5:1 A5:2 C6:1 A5:1 G5:2 E5:1 D5:1 C5:1 D5:1 C5:4)" \
           "$(melody 0.6 pluck C3:2 A2:2 F2:2 G2:2 C3:2 A2:2 G2:2 C3:2)" ;;
  start_animation_en.mp3 | start_animation_zh-Hans.mp3)
    # The launch jingle, timed to the launch animation (it starts 0.4 s in): two hops, a
    # curious look up, a whoosh onto the board, its bounce, and a tune as the heart appears.
    if [ "$name" = start_animation_en.mp3 ]; then
      look=(E5:1 G5:1 B5:2); tune=(C6:1 E6:1 G6:1 E6:1 C7:4); chord=(C4:8)
    else
      look=(D5:1 E5:1 A5:2); tune=(G5:1 A5:1 C6:1 D6:1 E6:4); chord=(C4:8)
    fi
    hop() { part synth 0.2 sine 250:650 fade 0 0.2 0.08 gain -3; }
    join "$(hop)" "$(sil 0.05)" "$(hop)" "$(melody 0.15 pluck "${look[@]}")" \
         "$(part synth 0.2 sine 300:1500 fade 0.02 0.2 0.05 gain -6)" \
         "$(part synth 0.1 sine 120:60 fade 0 0.1 0.06)" \
         "$(part synth 0.35 sine 420 tremolo 10 80 fade 0 0.35 0.15 gain -4)" "$(sil 0.25)"
    cp "$tmp/mix.wav" "$tmp/intro.wav"
    mixall "$(melody 0.14 pluck "${tune[@]}")" "$(melody 0.14 pluck "${chord[@]}")"
    cp "$tmp/mix.wav" "$tmp/tune.wav"
    join "$tmp/intro.wav" "$tmp/tune.wav" ;;
  *) echo "effect.sh: no recipe for $name" >&2; exit 1 ;;
esac

sox "$tmp/mix.wav" "$tmp/final.wav" norm -1
case $out in
  *.mp3) lame --quiet -b 96 "$tmp/final.wav" "$out" ;;
  *) cp "$tmp/final.wav" "$out" ;;
esac
