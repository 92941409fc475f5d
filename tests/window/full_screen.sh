#!/bin/sh
# Answering Yes under a window manager fills the screen; the 640x480 picture is shown scaled by
# whole pixels (nearest neighbour), aspect kept and centred between black bars.
. "$(dirname "$0")/common.sh"
game=$1
probe=$2
cd "$3"

# 1280x1024: the picture doubles to 1280x960, with bars of 32 above and below.
start_x 1280x1024 wm

"$game" &
pid=$!
started_pids="$started_pids $pid"
answer_start_question Return
step "answered Yes"
window_id Tarnweald >/dev/null || fail "no window captioned Tarnweald"
wait_geometry Tarnweald 1280x1024+0+0
step "full screen"
close_window Tarnweald "$pid"
step "closed"

(cd "$scratch" && exec "$probe") &
pid=$!
started_pids="$started_pids $pid"
window_id "Tarnweald probe" >/dev/null || fail "the probe did not show"
wait_geometry "Tarnweald probe" 1280x1024+0+0
screenshot root 0 32 FF0000
step "probe shown"

expect 0 0 000000 "bar above"
expect 1279 31 000000 "bar above"
expect 0 32 FF0000 "top-left pixel, doubled"
expect 1 33 FF0000 "top-left pixel, doubled"
expect 2 32 FFFFFF "its neighbour"
expect 4 33 0000FF "the ground"
expect 1278 990 00FF00 "bottom-right pixel, doubled"
expect 1279 991 00FF00 "bottom-right pixel, doubled"
expect 1279 992 000000 "bar below"
expect 640 512 FFFFFF "the centre"
expect 200 232 000000 "a black pixel of the comb, not blurred"
expect 201 233 000000 "a black pixel of the comb, not blurred"
expect 202 232 FFFFFF "a white pixel of the comb, not blurred"
expect 203 233 FFFFFF "a white pixel of the comb, not blurred"
close_window "Tarnweald probe" "$pid"
echo "full screen: fills the screen, picture doubled and centred"
