#!/usr/bin/env bash
# Starts the real program under Xvfb on a zipped MP3+CDG song named on the command line,
# goes to full screen with Alt+F (which plays it), and checks the screen's colour against
# the song's graphics: red for the first four seconds, blue after. Nothing is written beside
# the zip.
#   cdg_smoke_test.sh PROGRAM ZIP_MAKER
set -euo pipefail
program=$1
maker=$2
for tool in xvfb-run xdotool import convert ffmpeg; do
  command -v "$tool" >/dev/null || { echo "cdg smoke test: $tool is missing (scripts/deps.sh test installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:duration=9" -b:a 64k "$work/Song.mp3"
read -r red blue < <("$maker" "$work" 4 9)
before=$(ls -A "$work")

cat > "$work/drive.sh" <<'DRIVE'
set -euo pipefail
program=$1
song=$2
work=$3
red=$4
blue=$5
SYLLABEAT_AUDIO=null "$program" "$song" &
pid=$!
fail() { echo "cdg smoke test: $*" >&2; kill "$pid" 2>/dev/null || true; exit 1; }
# The colour in the middle of the screen, as #RRGGBB.
colour_now() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop 1x1+640+600 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1
}

wid=$(timeout 15 xdotool search --sync --onlyvisible --name "^Syllabeat - Song$" | head -n 1) || fail "no window appeared"
xdotool windowfocus --sync "$wid"
xdotool key alt+f
timeout 10 xdotool search --sync --onlyvisible --name "^Full screen lyrics display$" >/dev/null || fail "full screen did not open"
sleep 1.5
seen=$(colour_now)
[ "$seen" = "$red" ] || fail "1.5 s into the song the screen shows $seen, the graphics $red"
sleep 4
seen=$(colour_now)
[ "$seen" = "$blue" ] || fail "5.5 s into the song the screen shows $seen, the graphics $blue"
kill -0 "$pid" 2>/dev/null || fail "the program ended while playing"

full=$(xdotool search --onlyvisible --name "^Full screen lyrics display$" | head -n 1)
xdotool windowfocus --sync "$full"
xdotool key Escape
sleep 0.3
xdotool windowfocus --sync "$wid"
xdotool key Escape
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "Escape did not end the program within 5 s"
wait "$pid" || fail "the program ended with status $?"
echo "cdg smoke test: $red, then $blue in full screen"
DRIVE

xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/drive.sh" "$program" "$work/Song.zip" "$work" "$red" "$blue"
rm -f "$work/drive.sh" "$work/screen.png"
after=$(ls -A "$work")
[ "$before" = "$after" ] || { echo "cdg smoke test: the folder held \"$before\", now \"$after\"" >&2; exit 1; }
