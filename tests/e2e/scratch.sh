# Scratch folders of the end-to-end tests, in /tmp where the other user of
# the permission cases can reach them. Sourced by common.sh and test.sh.

ScratchPattern=/tmp/vellomar-e2e-XXXXXX

# Makes a scratch folder owned by the calling test; prints its path.
make_scratch_folder() {
    local folder
    folder=$(mktemp -d "$ScratchPattern")
    echo "$$" >"$folder/.test-pid"
    echo "$folder"
}

# Removes a scratch folder, with the small file system a test may have
# mounted in it.
remove_scratch_folder() {
    local mounted
    grep -F " $1/" /proc/mounts | awk '{print $2}' | while read -r mounted; do umount "$mounted"; done
    chmod -R u+rwx "$1" 2>/dev/null
    rm -rf "$1"
}

# A test that ran out of time is killed before it can remove its folder:
# removes the folders whose test no longer runs (unless VELLOMAR_KEEP_SCRATCH=1
# asks to keep them).
remove_abandoned_scratch_folders() {
    local folder pid
    [ "${VELLOMAR_KEEP_SCRATCH:-0}" = 1 ] && return 0
    for folder in "${ScratchPattern%XXXXXX}"*; do
        [ -f "$folder/.test-pid" ] || continue
        pid=$(cat "$folder/.test-pid")
        kill -0 "$pid" 2>/dev/null || remove_scratch_folder "$folder"
    done
}
