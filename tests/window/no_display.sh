#!/bin/sh
# With no display at all the game does not start: exit code -1 and a line in Log.txt, and no
# hidden window left running.
. "$(dirname "$0")/common.sh"
game=$1
# Started where it finds its Material folder, so that the log is written here.
cd "$scratch"
mkdir Material

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" &
pid=$!
started_pids="$started_pids $pid"
wait_exit "$pid" 20
[ "$code" = 255 ] || fail "without a display the game ended with $code, not -1"
grep -q "no display" Log.txt || fail "Log.txt does not say why: $(cat Log.txt)"
echo "no display: exit code -1, logged"
