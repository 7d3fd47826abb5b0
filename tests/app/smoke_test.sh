#!/usr/bin/env bash
# Starts the real program under Xvfb on a lyrics file whose name holds a space, checks the
# window title with xdotool, plays with Alt+P, and ends it with Escape.
#   smoke_test.sh PROGRAM DEMO_DIR
set -euo pipefail
program=$1
demo_dir=$2
for tool in xvfb-run xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "smoke test: $tool is missing (scripts/deps.sh test installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$demo_dir/demo.sbt" "$work/my song.sbt"
cp "$demo_dir/demo.mp3" "$work/my song.mp3"

cat > "$work/drive.sh" <<'DRIVE'
set -euo pipefail
program=$1
song=$2
work=$3
expected="Syllabeat - Twinkle, Twinkle, Little Star"
SYLLABEAT_AUDIO=null "$program" "$song" &
pid=$!
fail() { echo "smoke test: $*" >&2; kill "$pid" 2>/dev/null || true; exit 1; }

wid=$(timeout 15 xdotool search --sync --onlyvisible --name "^Syllabeat" | head -n 1) || fail "no window appeared"
title=$(xdotool getwindowname "$wid")
[ "$title" = "$expected" ] || fail "the window title is \"$title\", expected \"$expected\""

xdotool windowfocus --sync "$wid"
xdotool key alt+p
sleep 2.5
kill -0 "$pid" 2>/dev/null || fail "the program ended while playing"
# Playing shows: the highlight and the position move between two looks at the window.
import -window "$wid" "$work/first.png"
sleep 0.7
import -window "$wid" "$work/second.png"
changed=$(compare -metric AE "$work/first.png" "$work/second.png" null: 2>&1 || true)
[ "${changed%% *}" != "0" ] || fail "nothing on the window moved after Alt+P: not playing"
title=$(xdotool getwindowname "$wid")
[ "$title" = "$expected" ] || fail "the title changed to \"$title\" while playing"

xdotool windowfocus --sync "$wid"
xdotool key Escape
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null && fail "Escape did not end the program within 5 s"
wait "$pid" || fail "the program ended with status $?"
echo "smoke test: title \"$title\", played, ended by Escape"
DRIVE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" "$program" "$work/my song.sbt" "$work"
