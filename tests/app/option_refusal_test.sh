#!/usr/bin/env bash
# The real program refuses a wrong command line before it needs a display: exit status 2,
# standard error naming the option and showing the usage, nothing on standard output.
#   option_refusal_test.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
check() {  # check WHAT-STDERR-NAMES ARGUMENTS...
  local names=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb SYLLABEAT_AUDIO=null "$program" "$@" \
    >"$work/out" 2>"$work/err"
  local got=$?
  local why=""
  [ "$got" -eq 2 ] || why="exit status $got, not 2"
  grep -qF -- "$names" "$work/err" || why="$why; standard error does not name $names"
  grep -q '^Usage: syllabeat ' "$work/err" || why="$why; no usage on standard error"
  [ -s "$work/out" ] && why="$why; standard output is not empty"
  if [ -n "$why" ]; then
    echo "option refusal: syllabeat $*: ${why#; }" >&2
    sed 's/^/  stderr: /' "$work/err" >&2
    status=1
  fi
}
check '"--kee=2"' --kee=2 song.sbt
check '"--key=7"' --key=7 song.sbt
check '"--speed=2.5"' --key=2 --speed=2.5 song.sbt
check '"--speed=1.25"' --speed=1.25 song.sbt
check '"-song.sbt"' -song.sbt
[ "$status" -eq 0 ] && echo "option refusal: every wrong line ended with status 2 and named its option"
exit "$status"
