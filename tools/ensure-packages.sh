#!/usr/bin/env bash
# Installs the Debian packages Vellomar needs that are not installed yet.
#   ensure-packages.sh build    compiler, CMake, the libraries and what the
#                               editor needs to run
#   ensure-packages.sh headless a virtual X server and the tools to drive it
#   ensure-packages.sh test     everything the tests use
#   ensure-packages.sh bench    Google Benchmark and valgrind, for tools/measure-program.sh
set -euo pipefail

# SDL draws its message boxes with the X server's core fonts; without them no
# box opens and the player never sees why the editor stopped. The letters of
# the Japanese, Chinese and Russian editions' descriptions come from a system
# font through FreeType and fontconfig.
runtime=(xfonts-base libfreetype6 libfontconfig1 fonts-wqy-zenhei)
build=(g++ make cmake pkg-config freeglut3-dev libglu1-mesa-dev libgl-dev libx11-dev libxrandr-dev libsdl2-dev libpng-dev
       libasound2-dev libdbus-1-dev libfreetype-dev libfontconfig-dev "${runtime[@]}")
headless=(xvfb xauth xdotool x11-apps x11-utils imagemagick)
# The package's menu entry, icons and metainfo are checked with the desktop's
# own validators, renderer and launcher; full screen on two monitors with a
# window manager; random sessions with real key events through XTest. The
# folder choosers the editor asks with (the desktop portal with its GTK
# back-end, zenity), a session bus to reach the portal on, and dbus-x11, whose
# bus launching the editor must never set off.
test=(googletest libgtest-dev libxtst-dev dpkg-dev lintian file attr x11-xserver-utils fusefat dosfstools
      desktop-file-utils appstream libxml2-utils librsvg2-bin libglib2.0-bin openbox
      dbus dbus-x11 xdg-desktop-portal xdg-desktop-portal-gtk zenity)
bench=(libbenchmark-dev valgrind)

wanted=()
for set in "$@"; do
    case $set in
        build) wanted+=("${build[@]}") ;;
        headless) wanted+=("${headless[@]}") ;;
        test) wanted+=("${build[@]}" "${headless[@]}" "${test[@]}") ;;
        bench) wanted+=("${bench[@]}") ;;
        *) echo "unknown package set: $set" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
