#!/bin/sh
# The start-up question shows its text whatever the locale the player starts with: under a C
# locale, and under one the machine lacks, text pixels stand above the buttons. Answering it then
# goes on as usual.
. "$(dirname "$0")/common.sh"
game=$1
cd "$scratch"

# box_text SHOT: "TOP TEXT": the row where the buttons begin (the first with a run of 40 pixels
# other than the box's background, its top-left pixel), and how many such pixels lie above it.
box_text() {
  convert "$1" -depth 8 txt:- | awk '
    NR == 1 { next }
    { split($1, at, /[,:]/); x = at[1]; y = at[2]; c = $3
      if (NR == 2) bg = c
      if (y != row) { row = y; run = 0 }
      if (c != bg) { count[y]++; run++; if (run >= 40 && !(y in wide)) wide[y] = 1 } else run = 0
      if (y > last) last = y }
    END {
      top = -1
      for (y = 0; y <= last; y++) if (y in wide) { top = y; break }
      text = 0
      for (y = 0; y < top; y++) text += count[y]
      print top, text }'
}

start_x 1024x768 wm
for setting in "LC_ALL=C" "LANG=xx_NO.UTF-8"; do
  env -u LC_ALL -u LC_CTYPE -u LANG "$setting" "$game" &
  pid=$!
  started_pids="$started_pids $pid"
  box=$(window_id "スクリーン設定") || fail "$setting: the start-up question did not show"
  # The box may be mapped before it is drawn: wait for its buttons.
  i=0
  while :; do
    import -window "$box" "$scratch/box.png" 2>/dev/null && set -- $(box_text "$scratch/box.png") &&
      [ "$1" -gt 0 ] && break
    i=$((i + 1)); [ $i -gt 40 ] && fail "$setting: the box never showed its buttons"
    sleep 0.25
  done
  step "$setting: buttons from row $1 of the box, $2 text pixels above them"
  [ "$2" -ge 200 ] || fail "$setting: the question shows no text ($2 pixels above the buttons)"
  xdotool key --window "$box" Escape
  window_id Tarnweald >/dev/null || fail "$setting: no game window after the answer"
  close_window Tarnweald "$pid"
done
echo "C locale: the start-up question shows its text"
