#!/bin/sh
# Seeds for fuzz_wave: a few valid WAV images (16- and 8-bit, mono and stereo, with an odd
# extra chunk), written to the folder given.
set -e
out=${1:?usage: make_seeds.sh FOLDER}
mkdir -p "$out"
sox -n -r 22050 -c 1 -b 16 "$out/mono16.wav" synth 0.05 sine 440
sox -n -r 11025 -c 2 -b 8 "$out/stereo8.wav" synth 0.05 square 300
sox -n -r 44100 -c 2 -b 16 "$out/stereo16.wav" synth 0.02 noise
printf 'RIFF\042\000\000\000WAVELIST\003\000\000\000abc\000fmt \020\000\000\000\001\000\001\000\042\126\000\000\104\254\000\000\002\000\020\000data\000\000\000\000' > "$out/list.wav"
