#!/bin/sh
# Renders every man page and fails on any warning groff or man gives.
status=0
for page in "$1"/*.1; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  if [ -n "$out" ]; then echo "$page: $out"; status=1; fi
done
exit $status
