#!/bin/sh
# The real mix, recorded by SDL's disk audio driver while the game runs in a window: the title's
# music alone, its cursor sounds over it, then a fixture stage where one frame starts the three
# sounds of a contact with a key carrier (the defeat, the carrier's voice, the key) and a shot
# then explodes on the player. No sample may reach full scale, and the music alone must sit at
# about -20 dBFS RMS.
. "$(dirname "$0")/common.sh"
game=$1
levels=$2
repo=$3

# The player starts on a weapon for the patrol one step to the right, which carries the key; a
# shooter further right fires once the player has walked within its reach. The seal gate keeps
# the stage from being cleared.
folder="$scratch/game"
mkdir -p "$folder/Material/Data"
for part in Graphic SE CV BGM; do ln -s "$repo/Material/$part" "$folder/Material/$part"; done
{
  printf '5 5\n39 39\n3\n0 7 5 1 0.0 0.0 8\n6 20 5 0 0.0 0.0 7\n8 30 30 0 0.0 0.0 0\n0\n1\n0 5 5\n'
  i=0
  while [ $i -lt 80 ]; do echo 0000000000000000000000000000000000000000; i=$((i + 1)); done
} >"$folder/Material/Data/Stage01.txt"

start_x 1024x768 wm
(cd "$folder" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$scratch/mix.raw" exec "$game") &
pid=$!
started_pids="$started_pids $pid"
answer_start_question Escape
win=$(window_id Tarnweald) || fail "no window captioned Tarnweald"
xdotool windowactivate --sync "$win" 2>/dev/null
step "title shown"
# The music alone: the recording starts when the window opens and the sound with it.
sleep 4

# selected: the title entry (0 Start, 1 Continue, 2 Exit) whose plate shows the selected fill.
selected() {
  import -window "$win" "$scratch/title.png" 2>/dev/null || return 1
  for entry in 0 1 2; do
    y=$((340 + 32 * entry + 14))
    [ "$(convert "$scratch/title.png" -format "%[hex:p{243,$y}]" info: | cut -c1-6)" = 5A3C14 ] && echo $entry && return 0
  done
  return 1
}
# Down held in short taps moves the cursor round the menu, a sound each move, until it has gone
# round at least once and rests on Start.
moves=0
last=0
taps=0
while :; do
  now=$(selected) || now=$last
  [ "$now" != "$last" ] && moves=$((moves + 1)) && last=$now
  [ $moves -ge 3 ] && [ "$now" = 0 ] && break
  taps=$((taps + 1)); [ $taps -gt 40 ] && fail "the cursor did not come round to Start"
  xdotool keydown Down; sleep 0.25; xdotool keyup Down; sleep 0.1
done
step "cursor moved $moves times, back on Start"
# Held for a few frames: the buttons are read once a frame.
xdotool keydown z; sleep 0.1; xdotool keyup z
sleep 0.8
# Walk right until the shot ends the attempt: the weapon is taken at once, the carrier is met
# after 11 frames, and the shooter fires once the player is within 360 pixels of it. Then the key
# is held (its icon top left) and the game-over banner shows.
bmp_colour() { convert "$repo/Material/Graphic/$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
key=$(bmp_colour Item_E.bmp 300 20)
banner=$(bmp_colour GAME_OVER.bmp 30 24)
[ "$key" != 000000 ] && [ "$banner" != 000000 ] || fail "the pixels looked at are see-through in the pictures"
xdotool keydown Right
screenshot "$win" 203 240 "$banner"
xdotool keyup Right
expect 20 20 "$key" "the key taken from the carrier"
# The tails of the last sounds.
sleep 1.5
step "key held, game over"
close_window Tarnweald "$pid"

rate=$(sed -n 's/^audio: disk, \([0-9]*\) Hz.*/\1/p' "$folder/Log.txt" | tail -n 1)
[ -n "$rate" ] || fail "Log.txt names no disk audio rate: $(cat "$folder/Log.txt")"
"$levels" "$scratch/mix.raw" "$rate" 0.5 2.5 >"$scratch/levels.txt" || fail "the recording could not be read"
cat "$scratch/levels.txt"
eval "$(tail -n 1 "$scratch/levels.txt")"
[ "$clipped" = 0 ] || fail "$clipped samples of the mix reached full scale"
awk -v r="$music_rms_dbfs" 'BEGIN { exit !(r >= -23 && r <= -17) }' ||
  fail "the music alone is at $music_rms_dbfs dBFS RMS, not -23 to -17"
echo "mix headroom: no sample at full scale, music at $music_rms_dbfs dBFS RMS"
