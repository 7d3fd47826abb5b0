#!/usr/bin/env bash
# Takes the README's pictures from the real program under Xvfb, so they stay true when the
# windows change:  scripts/take-screenshots.sh [PROGRAM]
# PROGRAM defaults to the build that ./run.sh makes. Pictures go to docs/screenshots/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath -m "${1:-$here/build/app/src/app/syllabeat}")
out=$here/docs/screenshots
"$here/scripts/deps.sh" test
[ -x "$program" ] || { echo "take-screenshots.sh: build the program first (./run.sh or cmake)" >&2; exit 2; }
mkdir -p "$out"

work=$(mktemp -d)
trap 'kill "${app:-}" "${xvfb:-}" "${app_hd:-}" "${xvfb_hd:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/Music"
cp "$here/assets/demo/demo.mp3" "$here/assets/demo/demo.sbt" "$work/Music/"

display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# window_of TITLE: the id of the mapped window with that exact title, waiting for it.
window_of() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "take-screenshots.sh: no window titled '$1'" >&2
  return 1
}
# shot NAME WINDOW: the window's own area of the screen.
shot() {
  local geometry
  geometry=$(xwininfo -id "$2" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{printf "%dx%d+%d+%d", w, h, x, y}')
  import -window root -crop "$geometry" +repage "$out/$1.png"
  echo "$out/$1.png"
}
# shot_area NAME WINDOW X Y W H: part of the window, for a menu that pops up over it.
shot_area() {
  local ox oy
  eval "$(xdotool getwindowgeometry --shell "$2")"
  ox=$X; oy=$Y
  import -window root -crop "$5x$6+$((ox + $3))+$((oy + $4))" +repage "$out/$1.png"
  echo "$out/$1.png"
}
press() { xdotool windowfocus --sync "$1" 2>/dev/null || true; xdotool key "$2"; }

# A short relative name reads better in the file box than a scratch folder.
(cd "$work" && SYLLABEAT_AUDIO=null exec "$program" Music/demo.sbt >/dev/null 2>&1) &
app=$!
player=$(window_of "Syllabeat - Twinkle, Twinkle, Little Star")
sleep 0.5
press "$player" alt+p
sleep 4.3
shot player "$player"

press "$player" alt+f
full=$(window_of "Full screen lyrics display")
sleep 1.5
shot full-screen "$full"
press "$full" Escape
sleep 0.5

press "$player" alt+s
press "$player" alt+n
editor=$(window_of "Create Lyrics")
sleep 0.5
shot editor "$editor"

# Double-click the fourth entry of the list: its place in the window, from the layout's twips.
eval "$(xdotool getwindowgeometry --shell "$editor")"
xdotool mousemove $(( X + 60 )) $(( Y + 264 + 3 * 15 + 7 )) click --repeat 2 --delay 80 1
dialog=$(window_of "Edit selected syllable")
sleep 0.5
shot edit-syllable "$dialog"
# A click on the waveform, a little after the edited line, moves the time there.
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $(( X + WIDTH * 62 / 100 )) $(( Y + HEIGHT * 71 / 100 )) click 1
sleep 0.5
shot edit-syllable-moved "$dialog"
press "$dialog" Escape
sleep 0.3
# The list's menu, opened on the fourth entry.
eval "$(xdotool getwindowgeometry --shell "$editor")"
xdotool mousemove $(( X + 60 )) $(( Y + 264 + 3 * 15 + 7 )) click 3
sleep 0.5
shot_area editor-menu "$editor" 0 240 420 200
xdotool key c                           # Calibrate taps...
calibrate=$(window_of "Calibrate taps")
sleep 0.5
shot calibrate-taps "$calibrate"
press "$calibrate" Escape
sleep 0.3
press "$editor" Escape
sleep 0.3
press "$player" Escape
wait "$app" || true

# Full screen on a 1920x1080 screen, mid-song: the text sized to the screen, the sung part coloured.
display_hd=:$(( 200 + RANDOM % 100 ))
Xvfb "$display_hd" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_hd=$!
export DISPLAY=$display_hd
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
(cd "$work" && SYLLABEAT_AUDIO=null exec "$program" Music/demo.sbt >/dev/null 2>&1) &
app_hd=$!
player=$(window_of "Syllabeat - Twinkle, Twinkle, Little Star")
sleep 0.5
press "$player" alt+f                   # plays from the start
full=$(window_of "Full screen lyrics display")
sleep 13.3                              # into the song's second half, mid-syllable
import -window root "$out/full-screen-1920x1080.png"
echo "$out/full-screen-1920x1080.png"
press "$full" Escape
sleep 0.5
press "$player" Escape
wait "$app_hd" || true

# A Japanese and a Hebrew song in full screen at 1920x1080, mid-syllable: lyrics files in
# any script, the Hebrew line filled from its right. Their lyrics are traditional; the tool
# writes them as lyrics files timed to the demo tune.
tool=$(dirname "$program")/../lyricstool/syllabeat-lyrics
# world_song NAME SONGNAME AUTHOR LINE...: syllables split by "/", 600 ms apart from 2.4 s,
# one step more between lines; prints the JSON the tool's from-json reads.
world_song() {
  local name=$1 songname=$2 author=$3 t=2400 records="" text i
  local -a sylls
  shift 3
  for line in "$@"; do
    IFS=/ read -r -a sylls <<<"$line"
    for ((i = 0; i < ${#sylls[@]}; i++)); do
      text=${sylls[$i]}
      [ "$i" -eq $((${#sylls[@]} - 1)) ] && text="$text\\r\\n"
      records+="${records:+,}{\"text\":\"$text\",\"time\":$t}"
      t=$((t + 600))
    done
    t=$((t + 600))
  done
  printf '{"audio":"%s.mp3","tag":"MP3","songname":"%s","author":"%s","cyear":"traditional","writer":"Syllabeat demo","records":[%s]}\n' \
    "$name" "$songname" "$author" "$records"
}
world_song sakura "さくら さくら" "日本古謡" "さ/く/ら /さ/く/ら" "や/よ/い/の /そ/ら/は" \
  "み/わ/た/す /か/ぎ/り" "か/す/み/か /く/も/か" >"$work/Music/sakura.json"
world_song shalom "הבאנו שלום עליכם" "מסורתי" "הב/אנו /שלום /עלי/כם" "הב/אנו /שלום /עלי/כם" \
  "הב/אנו /שלום /עלי/כם" "הב/אנו /שלום, /שלום, /שלום /עלי/כם" >"$work/Music/shalom.json"
for name in sakura shalom; do
  cp "$work/Music/demo.mp3" "$work/Music/$name.mp3"
  (cd "$work/Music" && "$tool" from-json "$name.json" >/dev/null)
done
# full_screen_shot SONG TITLE SECONDS PICTURE
full_screen_shot() {
  (cd "$work" && SYLLABEAT_AUDIO=null exec "$program" "Music/$1.sbt" >/dev/null 2>&1) &
  app_hd=$!
  player=$(window_of "Syllabeat - $2")
  sleep 0.5
  press "$player" alt+f
  full=$(window_of "Full screen lyrics display")
  sleep "$3"
  import -window root "$out/$4.png"
  echo "$out/$4.png"
  press "$full" Escape
  sleep 0.5
  press "$player" Escape
  wait "$app_hd" || true
}
full_screen_shot sakura "さくら さくら" 9.9 full-screen-japanese-1920x1080
full_screen_shot shalom "הבאנו שלום עליכם" 7.2 full-screen-hebrew-1920x1080

# A karaoke night: the library window with a search and a queue, and full screen on the second
# screen announcing the next singer. The night's smoke test drives the program and takes them.
"$here/tests/night/night_smoke_test.sh" bare "$program" "$here/tests/fixtures/media/pcm16.wav" "$out"
echo "$out/library-window.png"
echo "$out/full-screen-next-singer.png"
