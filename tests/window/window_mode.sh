#!/bin/sh
# Answering No opens a 640x480 window captioned "Tarnweald"; a second copy meanwhile exits with
# -1; closing the window ends the game with exit code 0.
. "$(dirname "$0")/common.sh"
game=$1
cd "$2"

start_x 1024x768 wm
"$game" &
first=$!
started_pids="$started_pids $first"
answer_start_question Escape
window_id Tarnweald >/dev/null || fail "no window captioned Tarnweald"
sleep 0.3
size=$(geometry Tarnweald)
case "$size" in 640x480+*) ;; *) fail "window is $size, not 640x480" ;; esac

"$game" &
second=$!
started_pids="$started_pids $second"
answer_start_question Escape
wait_exit "$second" 15
[ "$code" = 255 ] || fail "the second copy ended with $code, not -1"
kill -0 "$first" 2>/dev/null || fail "the first copy did not survive the second"

close_window Tarnweald "$first"
echo "window mode: 640x480 window, second copy refused, closed with 0"
