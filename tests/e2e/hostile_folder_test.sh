#!/usr/bin/env bash
# The editor run as root (sudo) in a game folder another account can write
# to. That account plants links and second names at the save's and the
# backup's names, before the start or after the editor has loaded: no file
# outside the folder is ever written, no file of theirs is written into, and
# the save and its backup end as files of their own; a link of theirs at the
# save's name before the start is not followed. Run with both settings
# of the kernel's link protections, which do not cover a folder that is not
# sticky.
set -u
source "$(dirname "$0")/common.sh"
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: only root can run the editor against another account's folder"
    exit 77
fi
start_virtual_display
chmod 755 "$SCRATCH"
AS_OTHER="setpriv --reuid=65534 --regid=65534 --clear-groups"

saved_symlinks=$(sysctl -n fs.protected_symlinks)
saved_hardlinks=$(sysctl -n fs.protected_hardlinks)
at_exit "sysctl -qw fs.protected_symlinks=$saved_symlinks fs.protected_hardlinks=$saved_hardlinks"

# Root's own file with two names, reachable (not readable) by the other account.
secrets="$SCRATCH/root-only"
mkdir -m 711 "$secrets"
head -c 4000 /dev/urandom >"$secrets/secret"
chmod 600 "$secrets/secret"
ln "$secrets/secret" "$secrets/secret2"
cp "$secrets/secret" "$SCRATCH/secret.before"
secret_untouched() {
    same_file "$SCRATCH/secret.before" "$secrets/secret" && [ "$(stat -c %h:%U "$secrets/secret")" = "2:root" ]
}
a_file_of_its_own() { [ -f "$1" ] && [ ! -L "$1" ] && [ "$(stat -c %h "$1")" = 1 ]; }

# plant NAME COMMAND: the other account runs COMMAND in the game folder.
plant() { (cd "$2" && $AS_OTHER bash -c "$3") 2>/dev/null; }

hostile_case() {
    local name=$1 when=$2 command=$3
    local dir
    dir=$(new_game_dir "$name")
    chown 65534:65534 "$dir"
    cp "$dir/Profile.dat" "$SCRATCH/$name.before"
    if [ "$when" = before ] && ! plant "$name" "$dir" "$command"; then
        echo "the kernel refuses the other account's link here ($name): nothing to try"
        return 0
    fi
    start_editor "$dir"
    if [ "$when" = after ] && ! plant "$name" "$dir" "$command"; then
        echo "the kernel refuses the other account's link here ($name): nothing to try"
        stop_everything_but_the_display
        return 0
    fi
    press "${EDIT_HEALTH[@]}" ctrl+s
    # A name that no longer holds the loaded save is a changed save: asked first.
    [ "$when" = after ] && check "$name: the editor asks before replacing it" \
        dismiss_message_box "Profile.dat Changed" Return
    sleep 0.5
    press "${LEAVE_FROM_HEALTH[@]}"
    wait_for_exit 10
    check "$name: ends with 0" status_is 0
    check "$name: root's file and its other name are untouched" secret_untouched
    check "$name: Profile.dat is a file of its own" a_file_of_its_own "$dir/Profile.dat"
    check "$name: ... holding the edit" health_saved "$dir/Profile.dat"
    check "$name: the backup is a file of its own" a_file_of_its_own "$dir/Profile.dat.bak"
    check "$name: ... holding the save as loaded" same_file "$SCRATCH/$name.before" "$dir/Profile.dat.bak"
    check "$name: both belong to the save's owner" \
        [ "$(stat -c %U "$dir/Profile.dat" "$dir/Profile.dat.bak" | sort -u)" = root ]
}
# The save's own name made a link by the other account before the start: the
# link is not followed, so root's file is neither shown nor written.
save_link_before_start() {
    local name="save-link-before-$1" dir
    dir=$(new_game_dir "$name")
    chown 65534:65534 "$dir"
    if ! plant "$name" "$dir" "rm -f Profile.dat && ln -s '$secrets/secret' Profile.dat"; then
        echo "the kernel refuses the other account's link here ($name): nothing to try"
        return 0
    fi
    expect_refusal "$name" "Profile.dat Not Found" "$dir"
    check "$name: ... saying whose link it is" stderr_has "$dir" "it is a link that another account owns"
    check "$name: root's file and its other name are untouched" secret_untouched
}
stop_everything_but_the_display() {
    kill "$EDITOR_PID" 2>/dev/null
    wait "$EDITOR_PID" 2>/dev/null
}

for setting in "0 0" "1 1"; do
    read -r symlinks hardlinks <<<"$setting"
    sysctl -qw fs.protected_symlinks="$symlinks" fs.protected_hardlinks="$hardlinks"
    echo "== fs.protected_symlinks=$symlinks fs.protected_hardlinks=$hardlinks"
    suffix="s$symlinks-h$hardlinks"
    hostile_case "backup-link-$suffix" before "ln -s '$secrets/secret' Profile.dat.bak"
    hostile_case "backup-second-name-$suffix" before "ln '$secrets/secret' Profile.dat.bak"
    hostile_case "backup-theirs-$suffix" before "echo theirs >Profile.dat.bak"
    hostile_case "save-swapped-for-link-$suffix" after "rm Profile.dat && ln -s '$secrets/secret' Profile.dat"
    hostile_case "save-swapped-for-second-name-$suffix" after "rm Profile.dat && ln '$secrets/secret' Profile.dat"
    save_link_before_start "$suffix"
done

finish
