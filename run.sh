#!/usr/bin/env bash
# Installs what is missing, builds the program and opens the player, on FILE when given,
# else on the bundled demo song.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

"$here/scripts/deps.sh" build
cmake -S "$here" -B "$here/build/app" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSYLLABEAT_TESTS=OFF >/dev/null
cmake --build "$here/build/app"

if [ $# -eq 0 ]; then
  set -- "$here/assets/demo/demo.sbt"
fi
exec "$here/build/app/src/app/syllabeat" "$@"
