#!/usr/bin/env bash
# Runs the game on a private X server (1024x768, Mesa's software renderer), plays through the
# menus as a player would (a new profile, single game, game selection, OK), and measures the
# match once it is up: frames per second of wall time (the device's D3D8_FPS_FILE), CPU time of the whole
# process per frame and per second of wall time, and peak resident memory (over the whole run:
# start-up, menus and the match), resident and anonymous memory in the match.
# usage: tools/measure-match.sh [build dir] [settle seconds] [measure seconds]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
settle=${2:-10}
span=${3:-10}
source "$(dirname "$0")/measure-common.sh"
MEASURE_FRESH=1 measure_start_game
waitlog() {  # text, seconds
  for _ in $(seq $(($2 * 10))); do grep -q "$1" Tennis.log 2>/dev/null && return 0; sleep 0.1; done
  echo "no \"$1\" in the log after $2 s" >&2; exit 1
}
x() { DISPLAY=$disp xdotool "$@"; sleep 1.2; }
# The game draws at 800 x 600: points of the 1024 x 768 design space are scaled.
point() {
  for _ in 1 2 3 4; do DISPLAY=$disp xdotool mousemove_relative -- -400 -300; sleep 0.06; done
  local tx=$(($1 * 800 / 1024)) ty=$(($2 * 600 / 768))
  while [ $tx -gt 0 ] || [ $ty -gt 0 ]; do
    local dx=$((tx > 100 ? 100 : tx)) dy=$((ty > 100 ? 100 : ty))
    DISPLAY=$disp xdotool mousemove_relative -- $dx $dy; sleep 0.06
    tx=$((tx - dx)); ty=$((ty - dy))
  done
  sleep 0.3
}
waitlog "menus entered" 90
sleep 1
x key Return                         # no profile yet: create
point 511 287; x click 1; x type meter
point 293 511; x click 1             # the next portrait
x key Return                         # create: the main menu
x key Return                         # single game
x key Right; x key Right; x key Return   # game selection
x key Return                         # OK: the match
waitlog "match entered" 60
sleep "$settle"
[ -n "${SHOT:-}" ] && import -display "$disp" -window root "$SHOT"
measure_report "$span" "match"
