#!/bin/sh
# Started as a new user would start it, the game finds its Material folder or says it cannot.
#   empty: from an empty folder, with the program where no Material folder is near it: a box
#          captioned "Tarnweald" names the folders looked in, the same words go to standard
#          error, no game window opens, the exit code is -1 and nothing is left in the folder.
#   build: from the build folder: the title picture, with the log beside the repository's
#          Material folder and none in the build folder.
#   root:  from the repository root: the title picture, as always.
. "$(dirname "$0")/common.sh"
where=$1
game=$2
repo=$(cd "$3" && pwd -P)
scratch=$(cd "$scratch" && pwd -P)

start_x 1024x768 wm

# title_from FOLDER: starts the game from FOLDER, answers No, and expects the title picture in a
# 640x480 window and a line in the repository's log that names its Material folder.
title_from() {
  lines=$(cat "$repo/Log.txt" 2>/dev/null | wc -l)
  (cd "$1" && exec "$game") &
  pid=$!
  started_pids="$started_pids $pid"
  answer_start_question Escape
  win=$(window_id Tarnweald) || fail "no window captioned Tarnweald"
  size=$(geometry Tarnweald)
  case "$size" in 640x480+*) ;; *) fail "window is $size, not 640x480" ;; esac
  # The title's background, where neither the menu nor the crests cover it.
  at() { convert "$repo/Material/Graphic/CG09.bmp" -format "%[hex:p{$1,$2}]" info: | cut -c1-6; }
  screenshot "$win" 20 20 "$(at 20 20)"
  expect 320 100 "$(at 320 100)" "the title picture"
  expect 620 460 "$(at 620 460)" "the title picture"
  step "title picture shown"
  close_window Tarnweald "$pid"
  tail -n +"$((lines + 1))" "$repo/Log.txt" | grep -qx "Material folder: $repo/Material" ||
    fail "the log beside the Material folder does not name it: $(tail -n 5 "$repo/Log.txt")"
}

case "$where" in
  empty)
    mkdir "$scratch/bin" "$scratch/empty"
    cp "$game" "$scratch/bin/tarnweald"
    (cd "$scratch/empty" && exec "$scratch/bin/tarnweald" 2>"$scratch/said") &
    pid=$!
    started_pids="$started_pids $pid"
    answer_start_question Escape
    box=$(window_id Tarnweald) || fail "no box captioned Tarnweald"
    case "$(geometry Tarnweald)" in 640x480+*) fail "the game's window opened" ;; esac
    import -window "$box" "$scratch/box.png" 2>/dev/null
    step "box shown"
    xdotool key --window "$box" Return
    wait_exit "$pid" 15
    [ "$code" = 255 ] || fail "without its Material folder the game ended with $code, not -1"
    grep -qx "The Material folder was not found. It was looked for in:" "$scratch/said" ||
      fail "standard error does not say what is wrong: $(cat "$scratch/said")"
    for folder in "$scratch/empty" "$scratch/bin" "$scratch"; do
      grep -qx "$folder" "$scratch/said" || fail "standard error does not name $folder: $(cat "$scratch/said")"
    done
    [ -z "$(ls -A "$scratch/empty")" ] || fail "the game left $(ls -A "$scratch/empty") in the folder"
    echo "from an empty folder: a box, the folders named on standard error, exit code -1"
    ;;
  build)
    build=$(cd "$(dirname "$game")" && pwd -P)
    if [ "$(dirname "$build")" != "$repo" ]; then
      echo "the build folder $build is not inside $repo: nothing to show"
      exit 77
    fi
    before=$(stat -c %s "$build/Log.txt" 2>/dev/null || echo none)
    title_from "$build"
    [ "$(stat -c %s "$build/Log.txt" 2>/dev/null || echo none)" = "$before" ] || fail "a log was written in $build"
    echo "from the build folder: the title, the log beside the repository's Material folder"
    ;;
  root)
    title_from "$repo"
    echo "from the repository root: the title"
    ;;
  *) fail "no such case: $where" ;;
esac
