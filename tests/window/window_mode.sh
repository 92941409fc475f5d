#!/bin/sh
# Answering No opens a 640x480 window captioned "Tarnweald"; a second copy meanwhile exits with
# -1; closing the window ends the game with exit code 0; the picture shows 1:1.
. "$(dirname "$0")/common.sh"
game=$1
probe=$2
cd "$3"

start_x 1024x768 wm
"$game" &
first=$!
started_pids="$started_pids $first"
answer_start_question Escape
step "answered No"
window_id Tarnweald >/dev/null || fail "no window captioned Tarnweald"
sleep 0.3
size=$(geometry Tarnweald)
case "$size" in 640x480+*) ;; *) fail "window is $size, not 640x480" ;; esac

step "window $size"
"$game" &
second=$!
started_pids="$started_pids $second"
answer_start_question Escape
wait_exit "$second" 15
[ "$code" = 255 ] || fail "the second copy ended with $code, not -1"
kill -0 "$first" 2>/dev/null || fail "the first copy did not survive the second"
step "second copy refused"

close_window Tarnweald "$first"
step "closed"

# In a window the picture is shown 1:1.
(cd "$scratch" && exec "$probe" window) &
pid=$!
started_pids="$started_pids $pid"
win=$(window_id "Tarnweald probe") || fail "the probe did not show"
screenshot "$win" 0 0 FF0000
step "probe shown"
expect 0 0 FF0000 "top-left pixel"
expect 1 0 FFFFFF "its neighbour"
expect 2 0 0000FF "the ground"
expect 639 479 00FF00 "bottom-right pixel"
expect 320 240 FFFFFF "the centre"
expect 100 100 000000 "a black pixel of the comb"
expect 101 100 FFFFFF "a white pixel of the comb"
close_window "Tarnweald probe" "$pid"
echo "window mode: 640x480 window, second copy refused, closed with 0"
