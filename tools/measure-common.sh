# Shared by the measure-* tools (sourced): the game on a private X server and the report of
# what it costs. Needs $build (the build directory) set; sets $work, $disp, $pid, $xpid.

# Starts a private Xvfb and the game from a copy of $build/game, with the frame rate written by
# the device once a second (D3D8_FPS_FILE). Arguments: extra environment assignments for the
# game. With MEASURE_FRESH set the copy has no profiles and no settings, as on a first start. MEASURE_WRAP runs the game
# under a wrapper (for example "heaptrack -o /tmp/trace"); $pid is then the game under it.
# MEASURE_STDERR names a file for the game's standard error (diagnostics such as D3D8_TRACE_FB).
measure_start_game() {
  work=$(mktemp -d)
  pid=; xpid=
  trap 'kill "$pid" 2>/dev/null || true; kill "$xpid" 2>/dev/null || true; rm -rf "$work"' EXIT
  disp=:$((200 + RANDOM % 500))
  Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 100); do xdpyinfo -display "$disp" >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo -display "$disp" >/dev/null 2>&1 || { echo "Xvfb $disp did not start" >&2; exit 1; }
  cp -r "$build/game" "$work/game"
  # A log left in the build's copy by an earlier run would answer the waits before this run's.
  rm -f "$work/game/Tennis.log"
  if [ -n "${MEASURE_FRESH:-}" ]; then rm -rf "$work/game/Users" "$work/game/Tennis.bin"; fi
  mkdir "$work/hud"
  cd "$work/game"
  env DISPLAY="$disp" LIBGL_ALWAYS_SOFTWARE=1 D3D8_FPS_FILE="$work/hud/fps" \
    "$@" ${MEASURE_WRAP:-} ./Tennis >/dev/null 2>"${MEASURE_STDERR:-/dev/null}" &
  pid=$!
  if [ -n "${MEASURE_WRAP:-}" ]; then
    local child=
    for _ in $(seq 100); do child=$(pgrep -x Tennis -P "$pid" || true); [ -n "$child" ] && break; sleep 0.1; done
    [ -n "$child" ] || { echo "no game under $MEASURE_WRAP" >&2; exit 1; }
    pid=$child
  fi
}

# Measures the running game over $1 seconds and prints, under the label $2: frames per second
# of wall time, CPU of the whole process (all threads) per second of wall time and per frame,
# then peak resident (VmHWM, over the whole run), resident and anonymous memory now.
measure_report() {
  local span=$1 label=$2 tick c0 c1 t0 t1 l0 fps hwm rss anon
  tick=$(getconf CLK_TCK)
  cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  c0=$(cpu); t0=$(date +%s.%N); l0=$(wc -l < "$work/hud/fps" 2>/dev/null || echo 0)
  sleep "$span"
  c1=$(cpu); t1=$(date +%s.%N)
  fps=$(tail -n +$((l0 + 1)) "$work/hud/fps" | awk '{s += $NF; n++} END {if (n) printf "%.1f", s / n; else print "0"}')
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  anon=$(awk '/RssAnon/ {print $2}' "/proc/$pid/status")
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v tick="$tick" -v fps="$fps" -v hwm="$hwm" \
      -v rss="$rss" -v anon="$anon" -v label="$label" 'BEGIN {
    cpu = (c1 - c0) / tick; wall = t1 - t0;
    printf "%s: %.1f fps (wall), CPU %.2f s per s of wall (%.2f cores), %.1f ms CPU per frame\n",
           label, fps, cpu / wall, cpu / wall, (fps > 0 ? cpu / wall / fps * 1000 : 0);
    printf "memory: peak resident %.0f MiB, resident %.0f MiB, anonymous %.0f MiB\n", hwm / 1024, rss / 1024, anon / 1024 }'
}
