# Shared by the window tests: a private X server (with openbox where asked), waits with
# time limits, and clean-up of exactly the processes started here.
set -u

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarnweald-window-XXXXXX")
started_pids=""

cleanup() {
  for pid in $started_pids; do kill "$pid" 2>/dev/null; done
  sleep 0.2
  for pid in $started_pids; do kill -9 "$pid" 2>/dev/null; done
  rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

started_at=$(date +%s%N)
# step WHAT: a line of progress, so that a failure shows how far the test came and how fast.
step() { echo "$(( ($(date +%s%N) - started_at) / 1000000 )) ms: $*"; }

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then
    echo "windows on $DISPLAY:" >&2
    xwininfo -root -tree 2>/dev/null | grep -E '^ +0x' | grep -v 'has no name' >&2
  fi
  exit 1
}

# start_x WIDTHxHEIGHT [wm]: a fresh Xvfb on a free display; with "wm" openbox runs on it.
start_x() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
  started_pids="$started_pids $!"
  i=0
  while [ ! -s "$scratch/display" ]; do
    i=$((i + 1)); [ $i -gt 100 ] && fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
    sleep 0.1
  done
  DISPLAY=":$(head -n 1 "$scratch/display")"
  export DISPLAY
  if [ "${2:-}" = wm ]; then
    openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
    started_pids="$started_pids $!"
    i=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
      i=$((i + 1)); [ $i -gt 100 ] && fail "openbox did not start"
      sleep 0.1
    done
    # openbox names itself before it has finished starting, and a window asked to map in between
    # can stay unmapped for good (seen about once in 30 starts here). So wait until it has mapped
    # a window of ours.
    xmessage -name tarnweald-wm-probe -timeout 60 probe >/dev/null 2>&1 &
    wm_probe=$!
    window_id tarnweald-wm-probe >/dev/null || fail "openbox did not map a window"
    kill "$wm_probe" 2>/dev/null
    wait "$wm_probe" 2>/dev/null
  fi
  # Each test has its own lock folder, so a game running elsewhere does not get in the way.
  XDG_RUNTIME_DIR="$scratch/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
}

# window_id NAME: the id of the mapped window of that exact name, waiting up to 15 s. A window
# that has asked to be mapped and is still not after 2 s is asked again: the window manager can
# lose the request while it starts.
window_id() {
  i=0
  while :; do
    id=$(xwininfo -name "$1" 2>/dev/null | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
    if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      echo "$id"
      return 0
    fi
    i=$((i + 1)); [ $i -gt 150 ] && return 1
    if [ -n "$id" ] && [ $((i % 20)) -eq 0 ]; then xdotool windowmap "$id" 2>/dev/null; fi
    sleep 0.1
  done
}

# geometry NAME: "WIDTHxHEIGHT+X+Y" of the window of that name, as on the screen. By name each
# time: a window may be made anew while it starts.
geometry() {
  xwininfo -name "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w "x" h "+" x "+" y}'
}

# wait_geometry NAME WANT: polls (up to 10 s) until the window has that geometry.
wait_geometry() {
  i=0
  until [ "$(geometry "$1")" = "$2" ]; do
    i=$((i + 1)); [ $i -gt 100 ] && fail "window $1 is $(geometry "$1"), not $2"
    sleep 0.1
  done
}

# close_window NAME PID: closes it through the window manager, as Alt+F4 does, and expects the
# process to end with 0. A busy machine may take a while to hand over the focus: tried again.
close_window() {
  for attempt in 1 2 3; do
    if ! win=$(window_id "$1"); then
      wait_exit "$2" 5
      break
    fi
    xdotool windowactivate --sync "$win" 2>/dev/null
    xdotool key --clearmodifiers alt+F4
    wait_exit "$2" 5
    [ "$code" != timeout ] && break
    step "$1 still open after Alt+F4, attempt $attempt"
  done
  [ "$code" = 0 ] || fail "closing $1 ended it with $code, not 0"
}

# wait_exit PID SECONDS: waits for the process to end and sets `code` to its exit code, or to
# "timeout". (Not in a $(...): only this shell can wait for its child.)
wait_exit() {
  i=0
  while kill -0 "$1" 2>/dev/null; do
    i=$((i + 1))
    if [ $i -gt $(($2 * 10)) ]; then code=timeout; return 0; fi
    sleep 0.1
  done
  code=0
  wait "$1" || code=$?
}

# screenshot WINDOW X Y RRGGBB: takes screenshots of the window (or "root") into
# $scratch/shot.png until that pixel has that colour, up to 15 s: the picture may come late.
screenshot() {
  i=0
  while :; do
    import -window "$1" "$scratch/shot.png" 2>/dev/null &&
      [ "$(convert "$scratch/shot.png" -format "%[hex:p{$2,$3}]" info: | cut -c1-6)" = "$4" ] && return 0
    i=$((i + 1)); [ $i -gt 60 ] && fail "pixel ($2, $3) of the screen never became $4"
    sleep 0.25
  done
}

# expect X Y RRGGBB WHAT: the screenshot $scratch/shot.png has that colour there.
expect() {
  got=$(convert "$scratch/shot.png" -format "%[hex:p{$1,$2}]" info: | cut -c1-6)
  [ "$got" = "$3" ] || fail "pixel ($1, $2) is $got, not $3 ($4)"
}

# answer_start_question KEY: answers the start-up question of the game just started.
answer_start_question() {
  box=$(window_id "スクリーン設定") || fail "the start-up question did not show"
  xdotool key --window "$box" "$1"
}
