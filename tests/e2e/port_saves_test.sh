#!/usr/bin/env bash
# Players of the Linux ports: their game folder holds the game's data but no
# save; doukutsu-rs and NXEngine-evo keep the saves in the data home (or a
# Flatpak app's, or a portable copy's user/). One save found is opened at
# once, and remembered with the game folder; several are listed, and chosen
# in the window with the keys; a port's save is kept as safe as the game
# folder's: a backup beside it, and nothing of root's written through a link
# another account planted. HOME, XDG_DATA_HOME and XDG_STATE_HOME point into
# the scratch folder.
source "$(dirname "$0")/common.sh"
start_virtual_display

# The port player's game folder: the game's data, no Profile.dat.
game=$(new_game_dir port-game)
cp "$game/Profile.dat" "$SCRATCH/pristine.dat"
rm "$game/Profile.dat"

# put_save FILE HEALTH [WHEN]: the demo save with its current health set to
# HEALTH (byte 32), written WHEN (touch -d).
put_save() {
    mkdir -p "$(dirname "$1")"
    cp "$SCRATCH/pristine.dat" "$1"
    printf '%b' "\\$(printf '%03o' "$2")" | dd of="$1" bs=1 seek=32 conv=notrunc status=none
    [ -z "${3:-}" ] || touch -d "$3" "$1"
}
# as_port_player HOME: the editor's environment for a player whose home is HOME.
as_port_player() {
    echo "SDL_AUDIODRIVER=dummy TZ=UTC HOME=$1 XDG_DATA_HOME=$1/.local/share XDG_STATE_HOME=$1/.local/state"
}
remembered_save() { [ "$(cat "$1/.local/state/vellomar/last-save" 2>/dev/null)" = "$(printf '%s\n%s' "$2" "$3")" ]; }
no_save_in_game_folder() { [ -z "$(find "$game" -maxdepth 1 -iname 'profile.dat*')" ]; }

echo "== one save in doukutsu-rs's folder: opened at once"
home="$SCRATCH/one"
save="$home/.local/share/doukutsu-rs/Profile.dat"
put_save "$save" 3
cp "$save" "$SCRATCH/one.before"
EDITOR_LOG="$SCRATCH/one" EDITOR_ENV="$(as_port_player "$home")" start_editor "$game"
check "one: the editor's window appears" [ -n "$EDITOR_WINDOW" ]
press "${EDIT_HEALTH[@]}" ctrl+s
check "one: the edit reaches the port's save" wait_until 5 health_saved "$save"
check "one: ... and nothing else changed in it" only_bytes_differ "$SCRATCH/one.before" "$save" 28 32
check "one: the backup is beside it, the save as it was" same_file "$SCRATCH/one.before" "$save.bak"
check "one: no temporary file is left" no_temporary_files "$(dirname "$save")"
check "one: nothing is written into the game folder" no_save_in_game_folder
press "${LEAVE_FROM_HEALTH[@]}"
wait_for_exit 10
check "one: ends with 0" status_is 0
check "one: the save is remembered with the game folder" remembered_save "$home" "$game" "$save"
check "one: so is the game folder" [ "$(cat "$home/.local/state/vellomar/last-game-folder")" = "$game" ]

echo "== the next start, with a second save now: the remembered one, asking nothing"
put_save "$home/.local/share/doukutsu-rs/Profile2.dat" 4
cp "$home/.local/share/doukutsu-rs/Profile2.dat" "$SCRATCH/one-second.before"
cp "$SCRATCH/one.before" "$save"
EDITOR_LOG="$SCRATCH/again" EDITOR_ENV="$(as_port_player "$home")" start_editor "$game"
press "${EDIT_HEALTH[@]}" ctrl+s
check "again: the remembered save holds the edit" wait_until 5 health_saved "$save"
check "again: the other is untouched" same_file "$SCRATCH/one-second.before" "$home/.local/share/doukutsu-rs/Profile2.dat"
press "${LEAVE_FROM_HEALTH[@]}"
wait_for_exit 10
check "again: ends with 0" status_is 0

echo "== several saves: listed, and chosen in the window"
home="$SCRATCH/several"
share="$home/.local/share"
put_save "$share/doukutsu-rs/Profile.dat" 11 "2026-01-02 03:04 UTC"
put_save "$share/doukutsu-rs/Profile2.dat" 12 "2026-02-03 04:05 UTC"
put_save "$share/nxengine/profile.dat" 13 "2026-03-04 05:06 UTC"
put_save "$home/.var/app/io.example.Port/data/nxengine/mine_profile.dat" 14 "2026-04-05 06:07 UTC"
head -c 20 "$SCRATCH/pristine.dat" >"$share/doukutsu-rs/Profile3.dat"
touch -d "2026-05-06 07:08 UTC" "$share/doukutsu-rs/Profile3.dat"
put_save "$share/doukutsu-rs/Profile.dat.bak" 15  # a backup, not a save
# shellcheck disable=SC2046
env $(as_port_player "$home") "$VELLOMAR" --list-saves "$game" >"$SCRATCH/list.out" 2>"$SCRATCH/list.err"
check "--list-saves ends with 0" [ $? = 0 ]
tab=$'\t'
cat >"$SCRATCH/list.expected" <<LIST
$share/doukutsu-rs/Profile.dat${tab}2026-01-02 03:04${tab}health 11 of 50${tab}doukutsu-rs
$share/doukutsu-rs/Profile2.dat${tab}2026-02-03 04:05${tab}health 12 of 50${tab}doukutsu-rs
$share/doukutsu-rs/Profile3.dat${tab}2026-05-06 07:08${tab}damaged: only 20 bytes${tab}doukutsu-rs
$share/nxengine/profile.dat${tab}2026-03-04 05:06${tab}health 13 of 50${tab}NXEngine-evo
$home/.var/app/io.example.Port/data/nxengine/mine_profile.dat${tab}2026-04-05 06:07${tab}health 14 of 50${tab}NXEngine-evo, Flatpak io.example.Port
LIST
check "--list-saves prints every save, path first, one a line" diff "$SCRATCH/list.expected" "$SCRATCH/list.out"
for file in "$share/doukutsu-rs/Profile.dat" "$share/doukutsu-rs/Profile2.dat" "$share/nxengine/profile.dat"; do
    cp "$file" "$file.before"
done
mv "$share/doukutsu-rs/Profile.dat.bak" "$SCRATCH/not-a-save.bak"

EDITOR_LOG="$SCRATCH/several" EDITOR_ENV="$(as_port_player "$home")" start_editor "$game"
take_screenshot "$SCRATCH/chooser.png"
cp "$SCRATCH/chooser.png" "${VELLOMAR_SHOTS:-$SCRATCH}/save-chooser.png" 2>/dev/null || true
# The right edge of the main screen's upper panel frame: the chooser has
# nothing there.
no_panel() { ! region_has_drawing "$SCRATCH/chooser.png" 552 200 8 60; }
check "several: the chooser is shown, not the editor's screen" no_panel
check "several: the chooser is drawn" region_has_drawing "$SCRATCH/chooser.png" 0 400 640 80
press Down Down Down Down Up Return
take_screenshot "$SCRATCH/after-choice.png"
cp "$SCRATCH/after-choice.png" "${VELLOMAR_SHOTS:-$SCRATCH}/after-choice.png" 2>/dev/null || true
pictures_differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != 0 ]; }
check "several: the editor's screen replaces the chooser" pictures_differ "$SCRATCH/chooser.png" "$SCRATCH/after-choice.png"
check "several: ... with its panel" region_has_drawing "$SCRATCH/after-choice.png" 552 200 8 60
press "${EDIT_HEALTH[@]}" ctrl+s
check "several: the fourth save listed holds the edit" wait_until 5 health_saved "$share/nxengine/profile.dat"
check "several: the first is untouched" same_file "$share/doukutsu-rs/Profile.dat.before" "$share/doukutsu-rs/Profile.dat"
check "several: the second is untouched" same_file "$share/doukutsu-rs/Profile2.dat.before" "$share/doukutsu-rs/Profile2.dat"
check "several: the backup is beside the chosen one" same_file "$share/nxengine/profile.dat.before" "$share/nxengine/profile.dat.bak"
press "${LEAVE_FROM_HEALTH[@]}"
wait_for_exit 10
check "several: ends with 0" status_is 0
check "several: the chosen save is remembered" remembered_save "$home" "$game" "$share/nxengine/profile.dat"

echo "== several saves, Escape in the chooser"
home="$SCRATCH/leaving"
put_save "$home/.local/share/doukutsu-rs/Profile.dat" 11
put_save "$home/.local/share/doukutsu-rs/Profile2.dat" 12
before=$(folder_contents "$home")
EDITOR_LOG="$SCRATCH/leaving" EDITOR_ENV="$(as_port_player "$home")" start_editor "$game"
press Down Escape
wait_for_exit 10
check "leaving: status 1" status_is 1
check "leaving: says no save was chosen" grep -q "no save was chosen" "$SCRATCH/leaving.err"
check "leaving: nothing written or remembered" [ "$before" = "$(folder_contents "$home")" ]

echo "== a portable doukutsu-rs: the save in user/ beside data/"
portable=$(new_game_dir portable-game)
mkdir "$portable/user"
mv "$portable/Profile.dat" "$portable/user/Profile.dat"
home="$SCRATCH/portable-home"
mkdir -p "$home"
EDITOR_LOG="$SCRATCH/portable" EDITOR_ENV="$(as_port_player "$home")" start_editor "$portable"
press "${EDIT_ITEM[@]}"
# The port saves the game while the editor is open: the save's second look.
printf '\x2a' | dd of="$portable/user/Profile.dat" bs=1 seek=8 conv=notrunc status=none
cp "$portable/user/Profile.dat" "$SCRATCH/portable.game"
press ctrl+s
check "portable: the game's save is seen: a box asks before overwriting" dismiss_message_box "Profile.dat Changed" Escape
check "portable: Cancel leaves the game's save" same_file "$SCRATCH/portable.game" "$portable/user/Profile.dat"
press ctrl+s
check "portable: asked again, Overwrite" dismiss_message_box "Profile.dat Changed" Return
check "portable: the edit reaches user/Profile.dat" wait_until 5 item_saved "$portable/user/Profile.dat"
check "portable: the game's save is the backup beside it" same_file "$SCRATCH/portable.game" "$portable/user/Profile.dat.bak"
press "${LEAVE_FROM_ITEM_ROW_TWO[@]}"
wait_for_exit 10
check "portable: ends with 0" status_is 0

echo "== root with the HOME of another account, which plants links"
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$SCRATCH"
    AS_OTHER="setpriv --reuid=65534 --regid=65534 --clear-groups"
    secrets="$SCRATCH/root-only"
    mkdir -m 711 "$secrets"
    cp "$SCRATCH/pristine.dat" "$secrets/secret"
    chmod 600 "$secrets/secret"
    cp "$secrets/secret" "$SCRATCH/secret.before"
    secret_untouched() { same_file "$SCRATCH/secret.before" "$secrets/secret" && [ "$(stat -c %h:%U "$secrets/secret")" = "1:root" ]; }
    home="$SCRATCH/other-home"
    folder="$home/.local/share/doukutsu-rs"
    mkdir -p "$folder"
    put_save "$folder/Profile.dat" 21
    cp "$folder/Profile.dat" "$SCRATCH/other.before"
    chown -R 65534:65534 "$home"
    # Before the start: a second save that is a link to root's file, and a
    # link where the backup goes.
    (cd "$folder" && $AS_OTHER ln -s "$secrets/secret" Profile2.dat && $AS_OTHER ln -s "$secrets/secret" Profile.dat.bak)
    EDITOR_LOG="$SCRATCH/other" EDITOR_ENV="-u XDG_DATA_HOME SDL_AUDIODRIVER=dummy HOME=$home" start_editor "$game"
    check "other: the editor's window appears" [ -n "$EDITOR_WINDOW" ]
    press "${EDIT_HEALTH[@]}" ctrl+s
    check "other: the edit reaches their save" wait_until 5 health_saved "$folder/Profile.dat"
    check "other: root's file is untouched" secret_untouched
    check "other: the save is still theirs" [ "$(stat -c %U "$folder/Profile.dat")" = "$(id -un 65534)" ]
    # After the load: their save swapped for a link to root's file.
    (cd "$folder" && $AS_OTHER rm Profile.dat && $AS_OTHER ln -s "$secrets/secret" Profile.dat)
    press Up Return 9 Return Return ctrl+s
    sleep 1
    for box in "Save Failed" "Save Changed On Disk" "No Backup Kept"; do
        box_id=$(find_message_box "$box")
        [ -z "$box_id" ] || xdotool key --window "$box_id" Escape 2>/dev/null
    done
    check "other: root's file is still untouched" secret_untouched
    press Escape Escape
    kill "$EDITOR_PID" 2>/dev/null
    wait_for_exit 10
    check "other: root's file is untouched at the end" secret_untouched
    check "other: nothing of root's was made in their folder" [ -z "$(find "$home" -user root)" ]
else
    skip_case "root with another account's HOME needs root"
fi

finish
