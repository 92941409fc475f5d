#!/bin/sh
# Full screen at 1920x1080, where the scale is 2.25: one-pixel stripes must come out as bands of
# equal width. On the window surface (the path this display gets, its OpenGL being a software
# rasteriser) the picture is doubled, 2 pixels a band, between wider bars; through a renderer
# (asked for with SDL_RENDER_DRIVER) it is doubled and then stretched linearly to today's
# 1440x1080, 2.25 pixels a band, each edge softened by at most one pixel.
. "$(dirname "$0")/common.sh"
probe=$1

start_x 1920x1080 wm

# bands ROW|COLUMN AT FROM TO: the stripes along that row (or down that column) of the last
# screenshot, as "COUNT NARROWEST WIDEST MEAN SOFT": band widths from one half-way crossing to the
# next, found to a fraction of a pixel, and the longest run of pixels between 10% and 90%.
bands() {
  if [ "$1" = row ]; then crop="$(($4 - $3))x1+$3+$2"; else crop="1x$(($4 - $3))+$2+$3"; fi
  convert "$scratch/shot.png" -crop "$crop" +repage -depth 8 txt:- | awk -F'[(,)]' '
    # White is 255, the dark grey 64.
    /^[0-9]/ { v[n++] = ($4 - 64) / (255 - 64) }
    END {
      for (i = 0; i + 1 < n; i++) {
        a = v[i] - 0.5; b = v[i + 1] - 0.5
        if ((a < 0) != (b < 0)) edge[e++] = i + 0.5 + a / (a - b)
      }
      for (i = 0; i < n; i++) {
        if (v[i] > 0.1 && v[i] < 0.9) { run++; if (run > soft) soft = run } else run = 0
      }
      min = 1e9; max = 0; sum = 0
      for (i = 1; i < e; i++) { w = edge[i] - edge[i - 1]; sum += w; if (w < min) min = w; if (w > max) max = w }
      printf "%d %.3f %.3f %.3f %d\n", e - 1, min, max, sum / (e - 1), soft + 0
    }'
}

# check_bands WHAT WANT TOLERANCE MAX_SOFT ROW|COLUMN AT FROM TO
check_bands() {
  set -- "$@" $(bands "$5" "$6" "$7" "$8")
  echo "$1: $9 bands ${10} to ${11} pixels wide, mean ${12}, softened over ${13} pixel(s)"
  awk -v want="$2" -v tol="$3" -v count="$9" -v min="${10}" -v max="${11}" -v mean="${12}" 'BEGIN {
    exit !(count > 100 && min >= want - tol && max <= want + tol && mean >= want - 0.05 && mean <= want + 0.05) }' ||
    fail "$1: the bands are not $2 pixels wide to within $3"
  [ "${13}" -le "$4" ] || fail "$1: edges softened over ${13} pixels, more than $4"
}

# show LABEL [VARIABLE=VALUE]: the stripes full screen until the picture is on the screen.
show() {
  label=$1
  shift
  rm -f "$scratch/Log.txt"
  (cd "$scratch" && exec env SDL_AUDIODRIVER=dummy "$@" "$probe" stripes) &
  pid=$!
  started_pids="$started_pids $pid"
  window_id "Tarnweald probe" >/dev/null || fail "$label: the probe did not show"
  wait_geometry "Tarnweald probe" 1920x1080+0+0
  # The window shows before the line is written.
  i=0
  until grep -q '^video:' "$scratch/Log.txt" 2>/dev/null; do
    i=$((i + 1)); [ $i -gt 100 ] && fail "$label: no video line in Log.txt"
    sleep 0.1
  done
  step "$label: $(grep '^video:' "$scratch/Log.txt")"
}

# check_picture WHAT X Y W H BAND TOLERANCE SOFT: the picture fills W x H at (X, Y) between black
# bars, and its stripes are bands BAND pixels wide to within TOLERANCE, each edge softened over at
# most SOFT pixels.
check_picture() {
  right=$(($2 + $4 - 1))
  bottom=$(($3 + $5 - 1))
  screenshot root "$2" "$3" FFFFFF
  expect $(($2 - 1)) "$3" 000000 "$1: bar left of the picture"
  expect "$right" "$bottom" 404040 "$1: bottom-right pixel"
  expect $((right + 1)) "$bottom" 000000 "$1: bar right of the picture"
  if [ "$3" -gt 0 ]; then
    expect "$2" $(($3 - 1)) 000000 "$1: bar above the picture"
    expect "$right" $((bottom + 1)) 000000 "$1: bar below the picture"
  fi
  # Along the columns of the upper half and down the rows of the lower, away from the edges.
  check_bands "$1, columns" "$6" "$7" "$8" row $(($3 + $5 / 4)) $(($2 + 16)) $((right - 16))
  check_bands "$1, rows" "$6" "$7" "$8" column $(($2 + $4 / 2)) $(($3 + $5 * 5 / 8)) $(($3 + $5 * 7 / 8))
}

show "window surface"
grep -q '^video: x11 driver, window surface without OpenGL' "$scratch/Log.txt" ||
  fail "this display's OpenGL is not hardware, yet the frames do not go through the window surface"
check_picture "window surface" 320 60 1280 960 2 0 0
close_window "Tarnweald probe" "$pid"

show "renderer" SDL_RENDER_DRIVER=opengl
grep -q '^video: x11 driver, opengl renderer' "$scratch/Log.txt" || fail "SDL_RENDER_DRIVER=opengl was not heeded"
check_picture "renderer" 240 0 1440 1080 2.25 0.25 1
close_window "Tarnweald probe" "$pid"
echo "even pixels: bands of 2 pixels on the window surface, of 2.25 through the renderer"
