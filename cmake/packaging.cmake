# A Debian package with CPack: `cpack -G DEB` in a build directory.
set(CPACK_PACKAGE_NAME syllabeat)
set(CPACK_PACKAGE_VENDOR "The Syllabeat developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Karaoke player and syllable-timed lyrics editor")
set(CPACK_PACKAGE_DESCRIPTION
    "Syllabeat plays a song (MP3, WAV, MID, AIF, WMA, AU) and highlights the syllable being sung\n in its lyrics; its editor makes lyrics files by tapping along with the music.")
set(CPACK_PACKAGE_CONTACT "The Syllabeat developers <syllabeat@localhost>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Libraries are found by dpkg-shlibdeps; what is loaded at run time by name is listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont | fluid-soundfont-gm, fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pipewire-pulse | pulseaudio, fonts-noto-core, fonts-noto-cjk")
include(CPack)
