#!/bin/sh
# Under the dummy video driver no box is shown, even with a display at hand: the start-up
# question is answered Yes with a log line, and the game goes on without waiting.
. "$(dirname "$0")/common.sh"
game=$1
# Started where it finds its Material folder, so that the log is written here.
cd "$scratch"
mkdir Material

start_x 800x600
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game" &
pid=$!
started_pids="$started_pids $pid"
i=0
until grep -q "video: dummy driver" Log.txt 2>/dev/null; do
  xwininfo -name "スクリーン設定" >/dev/null 2>&1 && fail "the start-up question showed on $DISPLAY"
  kill -0 "$pid" 2>/dev/null || fail "the game ended: $(cat Log.txt 2>/dev/null)"
  i=$((i + 1)); [ $i -gt 150 ] && fail "the game did not go on: $(cat Log.txt 2>/dev/null)"
  sleep 0.1
done
step "started"
grep -q "not shown under the dummy video driver; answered Yes" Log.txt || fail "Log.txt does not say so: $(cat Log.txt)"
kill "$pid"
wait_exit "$pid" 10
[ "$code" = 0 ] || fail "asked to end, the game ended with $code, not 0"
echo "dummy driver: no box on a live display, answered Yes, logged"
