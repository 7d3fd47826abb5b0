#!/usr/bin/env bash
# The guests' page in a real browser against the real program:
#   phone_page_test.sh PROGRAM LIBRARY_TOOL WAV PLAYWRIGHT_DIR [SCREENSHOT]
# Makes a library with syllabeat-library, starts "syllabeat --remote=PORT" under Xvfb with the
# null audio output, reads the address it prints, and drives the page in headless Chromium
# (playwright-core, installed from npm into PLAYWRIGHT_DIR the first time) at 390x844.
set -euo pipefail
program=$1 tool=$2 wav=$3 playwright=$(realpath -m "$4")
here=$(cd "$(dirname "$0")" && pwd)
for needed in xvfb-run node npm /usr/bin/chromium python3; do
  command -v "$needed" >/dev/null || { echo "phone page: $needed is missing (scripts/deps.sh test installs it)" >&2; exit 1; }
done
if [ ! -d "$playwright/node_modules/playwright-core" ]; then
  mkdir -p "$playwright"
  npm install --prefix "$playwright" --no-audit --no-fund --loglevel=error playwright-core >&2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shot=${5:-$work/phone.png}
mkdir -p "$work/songs" "$work/data" "$work/config"
song() {  # file title artist
  printf '[ar:%s]\n[ti:%s]\n[00:00.40]One two\n[00:01.20]three four\n' "$3" "$2" > "$work/songs/$1.lrc"
  cp "$wav" "$work/songs/$1.wav"
}
song waterloo "Waterloo" "ABBA"
song dancing "Dancing Queen" "ABBA"
song lovely "Lovely Day" "Bill Withers"
song yellow "Yellow Submarine" "The Beatles"
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config SYLLABEAT_AUDIO=null
"$tool" add --no-lengths "$work/songs" >/dev/null 2>&1
"$tool" queue add "$("$tool" search yellow | cut -f1)" --singer Ben >/dev/null

# The program and the browser run inside one Xvfb session, which ends with them: the program
# is stopped by its own id before the session closes.
cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
program=$1 tool=$2 playwright=$3 shot=$4 work=$5 here=$6
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$program" --remote="$port" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
trap stop EXIT
for _ in $(seq 150); do
  grep -q '^Guest requests: ' "$work/out.txt" && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/err.txt" >&2; echo "phone page: the program ended" >&2; exit 1; }
  sleep 0.1
done
line=$(head -n 1 "$work/out.txt")
[[ $line =~ ^Guest\ requests:\ http://[0-9.]+:$port/\?t=[0-9a-f]{32}$ ]] || { echo "phone page: printed \"$line\"" >&2; exit 1; }
[ "$(wc -l < "$work/out.txt")" -eq 1 ] || { echo "phone page: more than one line on standard output" >&2; exit 1; }
# The phone on this machine: the same port and code at 127.0.0.1.
url="http://127.0.0.1:$port/?t=${line##*t=}"
LIBRARY_TOOL=$tool node "$here/phone_page.mjs" "$playwright" "$url" "$shot"
SESSION
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/session.sh" "$program" "$tool" "$playwright" "$shot" "$work" "$here"
