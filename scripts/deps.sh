#!/usr/bin/env bash
# The one list of Debian packages Syllabeat needs, and the one place that installs them.
#
#   scripts/deps.sh [GROUP...]    groups: build (default), test, assets, model, songs
#
#   build   compile and run the program
#   test    everything the test suite, the smoke test, the fuzzer and the benchmarks use
#   assets  tools that regenerate the committed audio fixtures and the demo song
#   model   what scripts/train-start-model.py trains the snap's model with
#   songs   the voices, soundfonts and drum kits scripts/make-timing-songs.py makes the timing songs with
#
# Installs only what is missing, says nothing when nothing is, and fails with a clear
# message when it cannot install (not root and no sudo, no network, unknown package).
set -euo pipefail

build_pkgs=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev
  libfluidsynth-dev timgm6mb-soundfont
  libsoundtouch-dev libsdl2-dev libpulse-dev
  libaubio-dev libicu-dev libarchive-dev libsqlite3-dev
  nlohmann-json3-dev
  qt6-httpserver-dev qt6-websockets-dev libqrencode-dev
  fonts-liberation fonts-dejavu-core fonts-noto-core fonts-noto-cjk
)
test_pkgs=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  locales
  xvfb xauth xdotool x11-utils imagemagick openbox
  desktop-file-utils shared-mime-info man-db
  pulseaudio pulseaudio-utils
  espeak-ng sox ffmpeg
  chromium
)
model_pkgs=(
  python3 python3-numpy python3-sklearn
)
songs_pkgs=(
  python3 python3-numpy espeak-ng festival festvox-kallpc16k festvox-kdlpc16k festvox-us-slt-hts
  fluidsynth fluid-soundfont-gm timgm6mb-soundfont hydrogen-drumkits sox libsox-fmt-all lame ffmpeg
)
assets_pkgs=(
  sox libsox-fmt-all lame ffmpeg espeak-ng abcmidi librsvg2-bin fluidsynth timgm6mb-soundfont
)

# The guests' page is tested in Chromium through playwright-core, which npm installs at test time.
# A node and npm already on the machine (from nodejs.org's own packages, say) are used as they are:
# Debian's nodejs would conflict with them.
node_pkgs=()
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  node_pkgs=(nodejs npm)
fi
test_pkgs+=("${node_pkgs[@]}")

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(build)

wanted=()
for g in "${groups[@]}"; do
  case "$g" in
    build)  wanted+=("${build_pkgs[@]}") ;;
    test)   wanted+=("${build_pkgs[@]}" "${test_pkgs[@]}") ;;
    assets) wanted+=("${assets_pkgs[@]}") ;;
    model)  wanted+=("${model_pkgs[@]}") ;;
    songs)  wanted+=("${songs_pkgs[@]}") ;;
    *) echo "deps.sh: unknown group '$g' (use build, test, assets, model or songs)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -gt 0 ] || exit 0

# Deduplicate while keeping the order, for a readable message.
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "deps.sh: these packages are missing and I cannot install them (not root, no sudo):" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them as root with: apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# An apt index that has never been fetched knows no packages; fetch it once.
if [ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v -e '^lock$' -e '^partial$' || true)" ]; then
  "${as_root[@]}" apt-get update -qq
fi
if ! "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/tmp/syllabeat-apt.log 2>&1; then
  # A stale index is the usual reason; refresh it and try once more.
  "${as_root[@]}" apt-get update -qq || true
  if ! "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/tmp/syllabeat-apt.log 2>&1; then
    echo "deps.sh: apt-get could not install the packages; its last lines:" >&2
    tail -n 15 /tmp/syllabeat-apt.log >&2
    exit 1
  fi
fi
