#!/usr/bin/env bash
# Runs the game on a private X server (1024x768, Mesa's software renderer) and measures the
# start screen once it is up: frames per second of wall time (the device's D3D8_FPS_FILE), CPU time of the
# whole process (all threads) per frame and per second of wall time, and peak resident memory.
# usage: tools/measure-start-screen.sh [build dir] [settle seconds] [measure seconds]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
settle=${2:-12}
span=${3:-10}
source "$(dirname "$0")/measure-common.sh"
measure_start_game
sleep "$settle"
measure_report "$span" "start screen"
