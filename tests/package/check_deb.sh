#!/usr/bin/env bash
# Builds the Debian package from a finished build, unpacks it into a scratch root and checks
# that it holds what a desktop needs and declares what the program loads at run time.
#   check_deb.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/out" "$scratch/root"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"; exit 1; }
deb=$(find "$scratch/out" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || { echo "no .deb was made"; cat "$scratch/cpack.log"; exit 1; }
dpkg-deb -x "$deb" "$scratch/root"

status=0
for path in \
  usr/bin/syllabeat \
  usr/bin/syllabeat-lyrics \
  usr/bin/syllabeat-library \
  usr/share/applications/syllabeat.desktop \
  usr/share/mime/packages/syllabeat.xml \
  usr/share/icons/hicolor/scalable/apps/syllabeat.svg \
  usr/share/icons/hicolor/48x48/apps/syllabeat.png \
  usr/share/icons/hicolor/256x256/apps/syllabeat.png \
  usr/share/man/man1/syllabeat.1 \
  usr/share/man/man1/syllabeat-lyrics.1 \
  usr/share/man/man1/syllabeat-library.1; do
  if [ ! -e "$scratch/root/$path" ]; then echo "missing from the package: /$path"; status=1; fi
done

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libavformat libavcodec libswresample libfluidsynth libsoundtouch libsdl2 \
           timgm6mb-soundfont fonts-liberation fonts-dejavu-core; do
  case "$depends" in
    *"$lib"*) ;;
    *) echo "the package does not depend on $lib: $depends"; status=1 ;;
  esac
done

# Real glyphs for Cyrillic, Greek, Hebrew, Arabic, Indic and CJK lyrics come from these;
# the program runs without them, showing boxes.
recommends=$(dpkg-deb -f "$deb" Recommends)
for font in fonts-noto-core fonts-noto-cjk; do
  case "$recommends" in
    *"$font"*) ;;
    *) echo "the package does not recommend $font: $recommends"; status=1 ;;
  esac
done

# The unpacked program runs from the scratch root.
if ! "$scratch/root/usr/bin/syllabeat" --version | grep -q '^syllabeat '; then
  echo "the packaged program does not answer --version"; status=1
fi
if ! "$scratch/root/usr/bin/syllabeat-library" --version | grep -q '^syllabeat-library '; then
  echo "the packaged syllabeat-library does not answer --version"; status=1
fi
desktop-file-validate "$scratch/root/usr/share/applications/syllabeat.desktop" || status=1
[ $status -eq 0 ] && echo "package ok: $(basename "$deb")"
exit $status
