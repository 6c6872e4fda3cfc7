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

echo "== lintian"
lintian --fail-on error "$package" >"$SCRATCH/lintian.log" 2>&1
lintian_status=$?
grep -v 'running with root privileges' "$SCRATCH/lintian.log"
check "lintian finds no error" [ "$lintian_status" -eq 0 ]

finish
