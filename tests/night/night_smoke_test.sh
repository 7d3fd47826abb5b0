#!/usr/bin/env bash
# A karaoke night in the real program under Xvfb, on two X screens (a laptop and a television),
# bare or under openbox:
#   night_smoke_test.sh bare|openbox PROGRAM WAV [SCREENSHOT_DIR]
# The host opens the library with Ctrl+L, adds a folder, finds songs by typing and queues three
# for two singers; the program is killed (SIGKILL) and started again, and shows the queue by
# itself; with a two-second pause the first song ends and the second starts by itself. Full
# screen, set to open on the television, opens there and the keys stay with the player's
# window. Escape asks before ending while the queue holds a song.
set -euo pipefail
mode=$1
program=$2
wav=$3
shots=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "night smoke: $tool is missing (scripts/deps.sh test installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/songs" "$work/data" "$work/config"
song() {  # file title artist
  printf '[ar:%s]\n[ti:%s]\n[00:00.40]One two\n[00:01.20]three four\n' "$3" "$2" > "$work/songs/$1.lrc"
  cp "$wav" "$work/songs/$1.wav"
}
song love "Love Me Do" "The Beatles"
song lovely "Lovely Day" "Bill Withers"
song yellow "Yellow Submarine" "The Beatles"
song dancing "Dancing Queen" "ABBA"
song waterloo "Waterloo" "ABBA"

cat > "$work/drive.sh" <<'DRIVE'
set -euo pipefail
mode=$1 program=$2 work=$3 shots=$4
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config SYLLABEAT_AUDIO=null
pid=
fail() {
  echo "night smoke ($mode): $*" >&2
  import -window root "$work/failure.png" 2>/dev/null && [ -n "$shots" ] && cp "$work/failure.png" "$shots/night-smoke-failure-$mode.png"
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  exit 1
}
window() { timeout "${2:-15}" xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
focus() {
  if [ "$mode" = openbox ]; then xdotool windowactivate --sync "$1"; else xdotool windowfocus --sync "$1"; fi
  sleep 0.3
}
start() {
  "$program" >"$work/program.log" 2>&1 &
  pid=$!
  player=$(window '^Syllabeat$') || fail "no player window appeared"
}
queue() {  # typed search, singer
  xdotool key alt+s ctrl+a; xdotool type --delay 40 "$1"; sleep 0.4
  xdotool key alt+a
  dialog=$(window '^Add to queue$' 5) || fail "Add to queue opened no dialog for \"$1\""
  xdotool type --delay 40 "$2"; xdotool key Return
  for _ in $(seq 50); do xdotool search --onlyvisible --name '^Add to queue$' >/dev/null 2>&1 || return 0; sleep 0.1; done
  fail "the dialog for \"$1\" did not close on Enter"
}

start
focus "$player"
xdotool key ctrl+l
library=$(window '^Song library$' 5) || fail "Ctrl+L opened no library window"
focus "$library"
xdotool key alt+l; xdotool type --delay 5 "$work/songs"; xdotool key Return
sleep 3
queue "love me" Ann
queue "yellow" Bob
queue "dancing" Ann

# Killed outright: the queue is in the library's file and comes back by itself.
kill -9 "$pid"; wait "$pid" 2>/dev/null || true
start
library=$(window '^Song library$' 10) || fail "after a SIGKILL the next start did not show the queue"
focus "$library"
xdotool key alt+s; xdotool type --delay 40 "lov"; sleep 0.5

# The pause typed, full screen set on the television and opened there: the keys stay with the
# player's window.
xdotool key alt+b ctrl+a; xdotool type "2"; xdotool key Tab
xdotool key alt+n Down Down; sleep 0.3
focus "$player"
xdotool key alt+f
timeout 10 xdotool search --sync --screen 1 --name '^Full screen lyrics display$' >/dev/null \
  || fail "full screen did not open on the second screen"
sleep 0.5
focused=$(xdotool getwindowfocus getwindowname 2>/dev/null || true)
[ "$focused" = Syllabeat ] || fail "the keys went to \"$focused\", not the player's window"

# The queue; the first song's end, the announcement, then the second singer's song by itself.
focus "$library"
xdotool key alt+q
window '^Syllabeat - Love Me Do$' 5 >/dev/null || fail "Play the queue did not start the first song"
sleep 3.3
if [ -n "$shots" ]; then
  import -window "$library" "$shots/library-window.png"
  import -display "$DISPLAY.1" -window root "$shots/full-screen-next-singer.png"
fi
window '^Syllabeat - Yellow Submarine$' 10 >/dev/null || fail "the second song did not start by itself"
focus "$library"
xdotool key alt+t  # the night stops: Ann's second song stays queued
focus "$player"

# One stray Escape does not end the night: it asks, and Enter keeps going.
xdotool key Escape
question=$(window '^Syllabeat$' 5) || fail "Escape with a queued song asked nothing"
xdotool key Return
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the program ended although the answer was to keep going"
kill "$pid"; wait "$pid" 2>/dev/null || true
echo "night smoke ($mode): queued for two singers, kept through SIGKILL, full screen on screen 1 with the keys on the player, the second song started by itself"
DRIVE

X_DESKTOP_SCREENS="-screen 0 1280x1024x24 -screen 1 1280x720x24" \
  "$here/../support/x_desktop.sh" "$mode" bash "$work/drive.sh" "$mode" "$program" "$work" "$shots"
