#!/usr/bin/env bash
# The Debian package: built by CPack from the build tree, unpacked, its
# program run where only the package's own cues can serve it, and passed
# through lintian. Needs BUILD_DIR (the configured and built tree) as well.
set -u
if grep -q '^VELLOMAR_SANITIZE:BOOL=ON$' "$BUILD_DIR/CMakeCache.txt"; then
    echo "SKIPPED: a sanitizer build is not packaged; the optimised build's run checks the package" >&2
    exit 77
fi
source "$(dirname "$0")/common.sh"

echo "== cpack -G DEB"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD_DIR/CMakeCache.txt")
package="$SCRATCH/out/vellomar_${version}_$(dpkg --print-architecture).deb"
(cd "$BUILD_DIR" && cpack -G DEB -B "$SCRATCH/out") >"$SCRATCH/cpack.log" 2>&1 ||
    { cat "$SCRATCH/cpack.log" >&2; echo "FAILED: cpack" >&2; FAILURES=$((FAILURES + 1)); finish; }
check "the package is named vellomar_${version}_<arch>.deb" [ -f "$package" ]
check "every file is owned by root" [ -z "$(dpkg-deb -c "$package" | awk '$2 != "root/root"')" ]

root="$SCRATCH/root"
dpkg-deb -x "$package" "$root"
cues_dir="$(dirname "$VELLOMAR")/sounds"
check "the cues are the built ones" same_file "$cues_dir/weapon.wav" "$root/usr/share/vellomar/sounds/weapon.wav"
check "... both of them" same_file "$cues_dir/item.wav" "$root/usr/share/vellomar/sounds/item.wav"
check "the manual page renders with its keys" \
    bash -c "MANWIDTH=80 man -l '$root/usr/share/man/man6/vellomar.6.gz' 2>/dev/null | grep -q 'Ctrl+S (anywhere)'"

echo "== the menu entry, its icon and the software centre's description"
# One id names all three; desktops remember it (a pinned favourite), so it
# never changes.
id=org.vellomar.vellomar
entry="$root/usr/share/applications/$id.desktop"
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
icons="$root/usr/share/icons/hicolor"
entry_key() { sed -n "s/^$1=//p" "$entry"; }
metainfo_value() { xmllint --xpath "string($1)" "$metainfo"; }
# says_nothing COMMAND...: succeeds without a word (no warning, no hint).
says_nothing() {
    local output
    if output=$("$@" 2>&1) && [ -z "$output" ]; then return 0; fi
    echo "$output" >&2
    return 1
}
# appstream_is_clean FILE: valid, with not even a pedantic hint.
appstream_is_clean() {
    local output
    if output=$(appstreamcli validate --pedantic --no-net --explain "$1" 2>&1) &&
        ! grep -qE '^[EWIP]: ' <<<"$output"; then return 0; fi
    echo "$output" >&2
    return 1
}
# in_package PROGRAM: the package has it where a desktop session's PATH
# finds it (Debian's has /usr/games), or at that path.
in_package() {
    case $1 in
        /*) [ -x "$root$1" ] ;;
        *) [ -x "$root/usr/bin/$1" ] || [ -x "$root/usr/games/$1" ] ;;
    esac
}
has_item() { [[ ";$1" == *";$2;"* ]]; }
png_size_is() { [ "$(identify -format '%m %wx%h' "$1")" = "PNG $2x$2" ]; }
# The drawing, at any size: the frame's orange at the bottom left, the cut
# corner transparent at the top right, the heart's red in the label.
shows_the_disk() {
    local size=$2 corners
    corners="%[hex:p{0,$((size - 1))}] %[hex:p{$((size - 1)),0}] %[hex:p{$((size / 2)),$((size * 6 / 10))}]"
    [ "$(convert "$1" -format "$corners" info:)" = "FFB500FF 00000000 EA193EFF" ]
}
is_svg() {
    [ "$(xmllint --xpath 'count(/*[local-name()="svg" and namespace-uri()="http://www.w3.org/2000/svg"])' "$1")" = 1 ]
}
viewbox_is_square() {
    local x y width height
    read -r x y width height <<<"$(xmllint --xpath 'string(/*/@viewBox)' "$1")"
    [ "$x $y" = "0 0" ] && [ -n "$height" ] && [ "$width" = "$height" ] && [ "$width" != 0 ]
}
# draws_like_png SVG SIZE: rendered at SIZE, pixel for pixel the PNG icon of
# that size, transparency too (compare's count leaves it out).
draws_like_png() {
    rsvg-convert -w "$2" -h "$2" -o "$SCRATCH/svg-$2.png" "$1" &&
        cmp -s <(convert "$SCRATCH/svg-$2.png" -depth 8 rgba:-) <(convert "$icons/$2x$2/apps/$id.png" -depth 8 rgba:-)
}
launches_installed_entry() {
    local launchable
    launchable=$(metainfo_value "/component/launchable[@type='desktop-id']")
    [ "$launchable" = "$id.desktop" ] && [ -f "$root/usr/share/applications/$launchable" ]
}
# The copyright file's Expat licence is MIT to SPDX.
licence_is_the_copyright_files() {
    [ "$(metainfo_value /component/project_license)" = MIT ] &&
        grep -qx 'Files: \*' "$root/usr/share/doc/vellomar/copyright" &&
        grep -qx 'License: Expat' "$root/usr/share/doc/vellomar/copyright"
}
zcat "$root/usr/share/doc/vellomar/changelog.gz" >"$SCRATCH/changelog"
changelog_field() { dpkg-parsechangelog -l "$SCRATCH/changelog" -S "$1"; }

check "the entry is installed under the id" [ -f "$entry" ]
check "desktop-file-validate finds nothing to say" says_nothing desktop-file-validate "$entry"
check "it is an application" [ "$(entry_key Type)" = Application ]
check "listed among the games" has_item "$(entry_key Categories)" Game
check "not run in a terminal" [ "$(entry_key Terminal)" = false ]
check "it runs the installed program by its path, with the file dropped on it" \
    [ "$(entry_key Exec)" = "/usr/games/vellomar %f" ]
check "... a program in the package" in_package "$(entry_key Exec | cut -d' ' -f1)"
check "its icon is named by the id" [ "$(entry_key Icon)" = "$id" ]
for size in 16 24 32 48 64 128 256; do
    icon="$icons/${size}x$size/apps/$(entry_key Icon).png"
    check "the ${size}x$size icon is a PNG of that size" png_size_is "$icon" "$size"
    check "... showing the disk" shows_the_disk "$icon" "$size"
done
svg="$icons/scalable/apps/$(entry_key Icon).svg"
check "the scalable icon is an SVG document" is_svg "$svg"
check "... with a square viewBox" viewbox_is_square "$svg"
check "... drawing the 32x32 icon at 32" draws_like_png "$svg" 32
check "... and the 256x256 icon at 256" draws_like_png "$svg" 256
check "appstreamcli validate --pedantic finds nothing" appstream_is_clean "$metainfo"
check "the metainfo's id is the entry's" [ "$(metainfo_value /component/id)" = "$id" ]
check "... launching the installed entry" launches_installed_entry
check "... providing a program in the package" in_package "$(metainfo_value /component/provides/binary)"
check "... under the copyright file's licence" licence_is_the_copyright_files
check "its release is the project's version" [ "$(metainfo_value '/component/releases/release[1]/@version')" = "$version" ]
check "... dated as the changelog's newest entry" \
    [ "$(metainfo_value '/component/releases/release[1]/@date')" = "$(date -u -d "$(changelog_field Date)" +%F)" ]
check "the changelog's newest entry is this version" [ "$(changelog_field Version)" = "$version" ]

echo "== the unpacked program in a game directory without sounds/"
start_virtual_display
dir=$(new_game_dir installed)
cp "$dir/Profile.dat" "$SCRATCH/installed.dat"
start_editor "$dir" "$root/usr/games/vellomar"
press "${EDIT_ITEM[@]}" ctrl+s
check "slot 6 holds type 3" item_saved "$dir/Profile.dat"
check "only the item byte changed" only_bytes_differ "$SCRATCH/installed.dat" "$dir/Profile.dat" 240
press "${LEAVE_FROM_ITEM_ROW_TWO[@]}"
wait_for_exit 10
check "Don't Save ends with 0" status_is 0

echo "== the entry started by the desktop's launcher"
# The entry as unpacked, its program's path moved to a vellomar that notes
# its process and arguments, then becomes the package's program; with
# ONLY_NOTE set it stops there. The launcher's PATH has no /usr/games.
launcher_path="$SCRATCH/launcher-path"
launch_note="$SCRATCH/launch-note"
mkdir "$launcher_path" "$SCRATCH/entry"
sed "s|^Exec=/usr/games/vellomar|Exec=$launcher_path/vellomar|" "$entry" >"$SCRATCH/entry/$id.desktop"
cat >"$launcher_path/vellomar" <<NOTING_LAUNCHER
#!/bin/sh
printf '%s\n' "\$\$" "\$@" >"$launch_note"
[ -n "\${ONLY_NOTE:-}" ] || exec "$root/usr/games/vellomar" "\$@"
NOTING_LAUNCHER
chmod +x "$launcher_path/vellomar"
# launch_entry DIR [FILE]: gio starts the entry in DIR as a desktop does.
# With no session bus gio would start one for the X display and leave it
# behind.
launch_entry() {
    local directory=$1
    shift
    rm -f "$launch_note"
    (cd "$directory" && env DBUS_SESSION_BUS_ADDRESS="unix:path=$SCRATCH/no-bus" PATH=/usr/bin:/bin \
        SDL_AUDIODRIVER=dummy gio launch "$SCRATCH/entry/$id.desktop" "$@")
}
launched_arguments_are() { [ -f "$launch_note" ] && [ "$(tail -n +2 "$launch_note")" = "$1" ]; }
process_has_ended() { [ -n "$1" ] && ! kill -0 "$1" 2>/dev/null; }
window_class_is() { [ "$(xprop -id "$1" WM_CLASS)" = "WM_CLASS(STRING) = \"vellomar\", \"$2\"" ]; }

dir=$(new_game_dir launched)
before=$(editor_windows)
launch_entry "$dir"
check "the editor's window appears" wait_for_editor_window "$before"
launched_pid=$(head -n 1 "$launch_note")
at_exit "kill $launched_pid 2>/dev/null"
check "... started with no argument" launched_arguments_are ""
check "... its class the entry's StartupWMClass" window_class_is "$EDITOR_WINDOW" "$(entry_key StartupWMClass)"
check "... running until it is left" kill -0 "$launched_pid"
press "${LEAVE_FROM_WEAPONS[@]}"
check "... and it ends through its exit prompt" wait_until 10 process_has_ended "$launched_pid"
mkdir "$SCRATCH/a folder"
cp "$dir/Profile.dat" "$SCRATCH/a folder/Profile.dat"
ONLY_NOTE=1 launch_entry "$SCRATCH" "$SCRATCH/a folder/Profile.dat"
check "a file given to the entry is the program's one argument" \
    wait_until 10 launched_arguments_are "$SCRATCH/a folder/Profile.dat"

echo "== lintian"
lintian --fail-on error,warning "$package" >"$SCRATCH/lintian.log" 2>&1
lintian_status=$?
grep -v 'running with root privileges' "$SCRATCH/lintian.log"
check "lintian finds no error or warning" [ "$lintian_status" -eq 0 ]

finish
