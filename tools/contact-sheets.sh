#!/usr/bin/env bash
# Writes the two contact sheets of the generated data, to check its look at a glance:
#   OUT/pictures.png  every picture of the data tree
#   OUT/models.png    every room and model from four angles
# Usage: tools/contact-sheets.sh [OUT]   (default: build/sheets; builds what is missing first)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/sheets}
mkdir -p "$out/models"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target make_data render_models game_data >/dev/null
build/assets/make_data --contact-sheet "$out/pictures.png" build/game
run=()
[ -z "${DISPLAY:-}" ] && run=(xvfb-run -a -s "-screen 0 1024x768x24")
"${run[@]}" build/scene/render_models build/game "$out/models" >/dev/null
# The labels are set in a font that is installed (fonts-dejavu-core, tools/install-deps.sh),
# named by its file: ImageMagick's own default font may not exist on the machine.
font=$(fc-match -f '%{file}' 'DejaVu Sans:style=Book')
[ -f "$font" ] || { echo "no font for the labels (install fonts-dejavu-core)" >&2; exit 1; }
montage -font "$font" -pointsize 14 -background '#1b2330' -fill white -label '%t' "$out"/models/*.png \
  -tile 6x -geometry 480x360+6+6 "$out/models.png"
echo "wrote $out/pictures.png and $out/models.png"
