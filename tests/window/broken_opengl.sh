#!/bin/sh
# A broken OpenGL (here Mesa pointed at a folder without its drivers, where GLX answers the first
# context with an X error that ends the process) takes down only the copy that asks it: the game
# goes on through the window surface and shows its picture 1:1.
. "$(dirname "$0")/common.sh"
probe=$1

start_x 1024x768 wm
(cd "$scratch" && exec env SDL_AUDIODRIVER=dummy LIBGL_DRIVERS_PATH="$scratch/no-drivers" "$probe" window) &
pid=$!
started_pids="$started_pids $pid"
win=$(window_id "Tarnweald probe") || fail "the probe did not show"
screenshot "$win" 0 0 FF0000
expect 1 0 FFFFFF "its neighbour"
expect 639 479 00FF00 "bottom-right pixel"
line=$(grep '^video:' "$scratch/Log.txt")
step "$line"
case "$line" in
  *"window surface without OpenGL, since there is no OpenGL (asking for it ended the copy"*) ;;
  *) fail "the video line does not say that OpenGL failed: $line" ;;
esac
close_window "Tarnweald probe" "$pid"
echo "broken OpenGL: the copy that asked it ended, the game shows its picture"
