#!/bin/sh
# What the game costs under Xvfb 1280x720 with openbox, measured in one run: the game in a window
# in play, the game full screen in play, and the least a program needs to show frames through its
# window surface. Each is the process's own user and system time over a fixed wall time, and its
# resident memory. The machine is shared, so the figures are printed and the test fails only
# beyond twice the targets: 5% of a core in a window, 8% full screen, 40 MB resident in a window.
. "$(dirname "$0")/common.sh"
game=$1
minimal=$2
material=$3/Material

start_x 1280x720 wm
# The game in a folder of its own, for its Log.txt.
ln -s "$material" "$scratch/Material"
cd "$scratch"
export SDL_AUDIODRIVER=dummy
hz=$(getconf CLK_TCK)
seconds=5

# measure WHAT PID: prints WHAT with the share of a core that PID used over $seconds of wall
# time, its resident memory and threads; sets `cpu` (percent) and `rss` (MB).
measure() {
  t0=$(date +%s%N)
  c0=$(awk '{ print $14 + $15 }' "/proc/$2/stat")
  sleep "$seconds"
  c1=$(awk '{ print $14 + $15 }' "/proc/$2/stat")
  t1=$(date +%s%N)
  cpu=$(awk -v c=$((c1 - c0)) -v t=$((t1 - t0)) -v hz="$hz" 'BEGIN { printf "%.1f", c / hz * 1e11 / t }')
  rss=$(awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$2/status")
  threads=$(awk '/^Threads/ { print $2 }' "/proc/$2/status")
  echo "$1: $cpu% of a core, $rss MB resident, $threads thread(s)"
}

# beyond GOT LIMIT: whether the number GOT is greater than LIMIT.
beyond() { awk -v got="$1" -v limit="$2" 'BEGIN { exit !(got + 0 > limit) }'; }

# lit PNG: whether the picture is more than black.
lit() { beyond "$(convert "$1" -format '%[fx:mean]' info:)" 0.02; }

# play KEY: starts the game, answers the start-up question with KEY, starts stage 1 from the
# title menu and waits until the stage shows; sets `pid`.
play() {
  rm -f Log.txt
  "$game" &
  pid=$!
  started_pids="$started_pids $pid"
  answer_start_question "$1"
  win=$(window_id Tarnweald) || fail "no window captioned Tarnweald"
  i=0
  until import -window root "$scratch/title.png" 2>/dev/null && lit "$scratch/title.png"; do
    i=$((i + 1)); [ $i -gt 40 ] && fail "the title menu did not show"
    sleep 0.25
  done
  xdotool windowactivate --sync "$win" 2>/dev/null
  # Held for a few frames: the game reads the buttons once a frame.
  xdotool keydown z
  sleep 0.1
  xdotool keyup z
  i=0
  until import -window root "$scratch/play.png" 2>/dev/null &&
    beyond "$(compare -metric AE -fuzz 10% "$scratch/title.png" "$scratch/play.png" null: 2>&1)" 100000; do
    i=$((i + 1)); [ $i -gt 40 ] && fail "the stage did not start after Z"
    sleep 0.25
  done
  # Past the stage's first frames and the music's start.
  sleep 1
}

play Escape
measure "game in a window, in play" "$pid"
window_cpu=$cpu
window_rss=$rss
echo "  $(grep '^video:' Log.txt)"
close_window Tarnweald "$pid"

play Return
measure "game full screen 1280x720, in play" "$pid"
full_cpu=$cpu
echo "  $(grep '^video:' Log.txt)"
close_window Tarnweald "$pid"

"$minimal" &
pid=$!
started_pids="$started_pids $pid"
window_id "Tarnweald minimal" >/dev/null || fail "the minimal program did not show"
sleep 1
measure "minimal window-surface program" "$pid"
close_window "Tarnweald minimal" "$pid"

beyond "$window_cpu" 10 && fail "the game in a window used $window_cpu% of a core, over twice the 5% target"
beyond "$full_cpu" 16 && fail "the game full screen used $full_cpu% of a core, over twice the 8% target"
beyond "$window_rss" 80 && fail "the game in a window kept $window_rss MB resident, over twice the 40 MB aim"
echo "cpu and memory: window $window_cpu% (target 5%), full screen $full_cpu% (target 8%), $window_rss MB resident in a window (aim 40 MB)"
