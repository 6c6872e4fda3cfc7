#!/usr/bin/env bash
# Started as a desktop menu starts it: no game folder, in an empty home. The
# installed editor asks for the game folder with the desktop portal's chooser
# (on a session bus, with the portal's GTK back-end) or, with no bus, with
# zenity's; the folder that loaded opens at once the next time; Cancel ends it
# with a message and status 1. Without a session bus no bus daemon is ever
# launched, and the first keys are handled at once.
# Needs BUILD_DIR (the built tree, installed here into the scratch folder).
# VELLOMAR_SHOTS=DIR keeps screenshots of the chooser and the editor there.
source "$(dirname "$0")/common.sh"
start_virtual_display 1280x1024  # room for the whole GTK chooser

CHOOSER_TITLE="Vellomar: Choose the Cave Story Folder"
SHOTS=${VELLOMAR_SHOTS:-$SCRATCH/shots}
mkdir -p "$SHOTS"

echo "== a staged install"
cmake --install "$BUILD_DIR" --prefix "$SCRATCH/usr" >"$SCRATCH/install.log" 2>&1 ||
    { cat "$SCRATCH/install.log" >&2; echo "FAILED: cmake --install" >&2; exit 1; }
# The menu's command: the desktop entry's Exec line where the install has one
# (a launcher passes no file for %f when none is dropped), else the bare name.
entry=$(find "$SCRATCH/usr/share/applications" -name '*.desktop' 2>/dev/null | head -n 1)
if [ -n "$entry" ]; then
    read -r -a MENU_COMMAND <<<"$(sed -n 's/^Exec=//p' "$entry" | head -n 1 | sed 's/ %[fFuU]//g')"
else
    MENU_COMMAND=(vellomar)
fi
echo "the menu starts: ${MENU_COMMAND[*]} (${entry:-no desktop entry installed})"
# The entry names the installed program: it starts where the games' folder
# is not on PATH, as with root's.
check "the entry runs the installed program by its path" [ -x "${MENU_COMMAND[0]}" ]
MENU_PATH="$PATH"

# The game, in a folder whose name has a space, as players' folders do.
mkdir -p "$SCRATCH/games"
game=$(new_game_dir "games/Cave Story")
cp "$game/Profile.dat" "$SCRATCH/pristine.dat"

# start_session_bus HOME: a session bus of the test's own, started with the
# display, the home and a GNOME desktop named, which the portal and its GTK
# back-end take over when the bus starts them. BUS_ADDRESS.
BUS_PID=""
start_session_bus() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    HOME=$1 XDG_CURRENT_DESKTOP=GNOME setpriv --pdeathsig TERM \
        dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$fifo" >/dev/null 2>&1 &
    BUS_PID=$!
    read -r -t 10 BUS_ADDRESS <"$fifo" || { echo "no session bus started" >&2; rm -f "$fifo"; return 1; }
    rm -f "$fifo"
}
stop_session_bus() {
    [ -n "$BUS_PID" ] || return 0
    kill "$BUS_PID" 2>/dev/null
    wait "$BUS_PID" 2>/dev/null
    BUS_PID=""
    sleep 1  # the portal and its back-end leave with their bus
}
at_exit stop_session_bus

# start_from_menu HOME [BUS]: the menu's command, in HOME (where a menu
# starts programs), with that HOME, and with the session bus BUS or none.
start_from_menu() {
    local home=$1 bus=${2:-}
    EDITOR_LOG="$SCRATCH/menu" EDITOR_ENV="-u XDG_STATE_HOME -u DBUS_SESSION_BUS_ADDRESS HOME=$home PATH=$MENU_PATH
        SDL_AUDIODRIVER=dummy ${bus:+DBUS_SESSION_BUS_ADDRESS=$bus}" launch_editor "$home" "${MENU_COMMAND[@]}"
}

chooser_shown() {
    CHOOSER=$(xdotool search --onlyvisible --name "^$CHOOSER_TITLE\$" 2>/dev/null | head -n 1)
    [ -n "$CHOOSER" ]
}
# chooser_from CLASS: the chooser shown belongs to the program CLASS.
chooser_from() { xprop -id "$CHOOSER" WM_CLASS | grep -qF "\"$1\""; }
wait_for_chooser() {
    wait_until 30 chooser_shown || { echo "no folder chooser appeared" >&2; return 1; }
    sleep 1  # let GTK draw it and take keys
}
# choose_folder DIR: in the GTK chooser, Alt+Home leaves the list of recent
# files (where a typed folder cannot be chosen), Ctrl+L opens the location,
# Delete drops the completion GTK adds to a typed folder.
choose_folder() {
    xdotool windowfocus --sync "$CHOOSER"
    sleep 0.3
    xdotool key alt+Home
    sleep 0.5
    xdotool key ctrl+l
    sleep 0.3
    xdotool type --delay 20 "$1/"
    sleep 0.5
    xdotool key Delete Return
}
cancel_chooser() {
    xdotool windowfocus --sync "$CHOOSER"
    sleep 0.3
    xdotool key Escape
}
state_file() { echo "$1/.local/state/vellomar/last-game-folder"; }
remembers() { [ "$(cat "$(state_file "$1")" 2>/dev/null)" = "$2" ]; }
stderr_says() { grep -qF "$1" "$SCRATCH/menu.err"; }
# stderr_holds TEXT: the editor's stderr holds TEXT, line breaks and all.
stderr_holds() {
    local err
    err=$(cat "$SCRATCH/menu.err")
    [[ $err == *"$1"* ]]
}
no_chooser() { ! chooser_shown; }

# edit_and_leave NAME: in the editor's window, item 3 into slot 6, Ctrl+S,
# and out through the exit prompt.
edit_and_leave() {
    local name=$1
    cp "$SCRATCH/pristine.dat" "$game/Profile.dat"
    check "$name: the editor's window appears" wait_for_editor_window "$2"
    press "${EDIT_ITEM[@]}" ctrl+s
    check "$name: the edit is saved into the chosen game's save" item_saved "$game/Profile.dat"
    [ -z "${3:-}" ] || take_screenshot "$3"
    press "${LEAVE_FROM_ITEM_ROW_TWO[@]}"
    wait_for_exit 10
    check "$name: ends with 0" status_is 0
}

echo "== the desktop portal's chooser, on a session bus"
home="$SCRATCH/home"
mkdir -p "$home"
start_session_bus "$home"
# The calls to the portal's chooser, as the bus carries them.
portal_calls="$SCRATCH/portal-calls"
stdbuf -oL dbus-monitor --address "$BUS_ADDRESS" "interface=org.freedesktop.portal.FileChooser,member=OpenFile" \
    >"$portal_calls" 2>&1 &
monitor_pid=$!
at_exit "kill $monitor_pid 2>/dev/null"
sleep 0.5
# portal_starts_in DIR: the portal was asked to open its chooser in DIR.
portal_starts_in() { grep -qF "array of bytes \"$1\" + \\0" "$portal_calls"; }
before=$(editor_windows)
start_from_menu "$home" "$BUS_ADDRESS"
check "the folder chooser appears" wait_for_chooser
check "... and it is the portal's (its GTK back-end)" chooser_from xdg-desktop-portal-gtk
check "... asked to open in the home folder, nothing being remembered" portal_starts_in "$home"
xwd -silent -id "$CHOOSER" | convert xwd:- "PNG24:$SHOTS/portal-chooser.png"
check "no editor window while it asks" [ "$before" = "$(editor_windows)" ]
choose_folder "$game"
edit_and_leave "the chosen folder" "$before" "$SHOTS/editor-after-choosing.png"
check "the folder is remembered" remembers "$home" "$game"
check "... in a file only its user may read" [ "$(stat -c %a "$(state_file "$home")")" = 600 ]

echo "== the next start opens the remembered folder at once"
before=$(editor_windows)
start_from_menu "$home" "$BUS_ADDRESS"
# The chooser would come before the window: once the window is there, no
# chooser was shown.
check "the editor's window appears" wait_for_editor_window "$before"
check "... without asking" no_chooser
press "${EDIT_HEALTH[@]}" ctrl+s
check "it edits the remembered game's save" health_saved "$game/Profile.dat"
press "${LEAVE_FROM_HEALTH[@]}"
wait_for_exit 10
check "ends with 0" status_is 0

echo "== a save given as the argument, as a launcher passes a dropped file"
other=$(new_game_dir other-game)
before=$(editor_windows)
EDITOR_LOG="$SCRATCH/menu" EDITOR_ENV="-u XDG_STATE_HOME HOME=$home PATH=$MENU_PATH SDL_AUDIODRIVER=dummy" \
    launch_editor "$home" "${MENU_COMMAND[0]}" "$other/Profile.dat"
check "the editor's window appears, asking nothing" wait_for_editor_window "$before"
press "${EDIT_ITEM[@]}" ctrl+s
check "it edits that save" item_saved "$other/Profile.dat"
press "${LEAVE_FROM_ITEM_ROW_TWO[@]}"
wait_for_exit 10
check "ends with 0" status_is 0
check "its folder, which holds the game, is remembered" remembers "$home" "$other"

echo "== the remembered folder is gone: it says so and asks again; Cancel"
mv "$other" "$SCRATCH/moved-away"
start_from_menu "$home" "$BUS_ADDRESS"
check "a box says the remembered folder cannot be loaded" dismiss_message_box "Game Folder Not Loaded"
check "... naming it and why" stderr_holds "$other
cannot be loaded: No such file or directory."
check "the chooser asks again" wait_for_chooser
check "... opening in the home folder, the remembered one being gone" portal_starts_in "$home"
cancel_chooser
check "Cancel: a message says no game folder was chosen" dismiss_message_box "Cannot Find CaveStory"
wait_for_exit 10
check "Cancel: status 1" status_is 1
check "Cancel: the message names the folder looked in and the way out" \
    stderr_says "No game folder was chosen, and neither Profile.dat nor data/armsitem.tsc"
check "... the folder it looked in" stderr_says "$home"
check "... and how to fix it" stderr_says "vellomar GAME_DIR"
check "nothing new is remembered" remembers "$home" "$other"
stop_session_bus

echo "== no session bus: zenity's chooser"
home="$SCRATCH/home-without-bus"
mkdir -p "$home"
before=$(editor_windows)
start_from_menu "$home"
check "the folder chooser appears" wait_for_chooser
check "... and it is zenity's" chooser_from zenity
xwd -silent -id "$CHOOSER" | convert xwd:- "PNG24:$SHOTS/zenity-chooser.png"
choose_folder "$game"
edit_and_leave "the folder chosen in zenity" "$before"
check "the folder is remembered" remembers "$home" "$game"
rm "$(state_file "$home")"
start_from_menu "$home"
check "zenity asks again once nothing is remembered" wait_for_chooser
cancel_chooser
check "Cancel: the message" dismiss_message_box "Cannot Find CaveStory"
wait_for_exit 10
check "Cancel: status 1" status_is 1
# kdialog, the last fallback, comes after zenity: tried only where zenity is
# not installed, which this machine's tests do not arrange.

echo "== the remembered folder stopped loading: told why, then asked"
home="$SCRATCH/home-remembered"
mkdir -p "$home/.local/state/vellomar"
remember() { printf '%s\n' "$2" >"$(state_file "$1")"; }
# zenity_starts_in DIR: the chooser shown is zenity's, opened in DIR.
zenity_starts_in() { pgrep -a -x zenity | grep -qF -- "--filename=$1/"; }
for how in no-save no-data refused-script; do
    broken=$(new_game_dir "broken-$how")
    case $how in
        no-save) rm "$broken/Profile.dat"; reason="cannot be loaded: it holds no Profile.dat." ;;
        no-data) rm -r "$broken/data"; reason="cannot be loaded: it holds no data/armsitem.tsc" ;;
        # Words, and no event of the game's scripts in them.
        refused-script) echo "Not the game's script." >"$broken/data/armsitem.tsc"
            reason="cannot be loaded: its script file data/armsitem.tsc" ;;
    esac
    remember "$home" "$broken"
    before=$(editor_windows)
    start_from_menu "$home"
    check "$how: a box says the remembered folder does not load" dismiss_message_box "Game Folder Not Loaded"
    check "$how: ... naming it and why" stderr_holds "$broken
$reason"
    check "$how: the chooser opens" wait_for_chooser
    check "$how: ... in the remembered folder" zenity_starts_in "$broken"
    choose_folder "$game"
    edit_and_leave "$how: the folder chosen instead" "$before"
    check "$how: the chosen folder is remembered" remembers "$home" "$game"
done
broken=$(new_game_dir broken-then-cancelled)
rm "$broken/Profile.dat"
remember "$home" "$broken"
start_from_menu "$home"
check "Cancel: first the box" dismiss_message_box "Game Folder Not Loaded"
check "Cancel: then the chooser" wait_for_chooser
cancel_chooser
check "Cancel: a message says no game folder was chosen" dismiss_message_box "Cannot Find CaveStory"
wait_for_exit 10
check "Cancel: status 1" status_is 1
check "Cancel: the remembered folder stays as it was" remembers "$home" "$broken"

echo "== no chooser at all"
home="$SCRATCH/home-no-chooser"
mkdir -p "$home"
EDITOR_LOG="$SCRATCH/menu" EDITOR_ENV="-u XDG_STATE_HOME -u DBUS_SESSION_BUS_ADDRESS HOME=$home PATH=$SCRATCH/empty-path
    SDL_AUDIODRIVER=dummy" launch_editor "$home" "${MENU_COMMAND[@]}"
check "a box says no folder chooser could be shown" dismiss_message_box "Cannot Find CaveStory"
wait_for_exit 10
check "status 1" status_is 1
check "... and what to install to have one" stderr_says "installing the zenity package gives one"

echo "== a state folder that cannot hold the remembered folder"
home="$SCRATCH/home-no-state"
mkdir -p "$home"
touch "$SCRATCH/not-a-folder"
before=$(editor_windows)
EDITOR_LOG="$SCRATCH/menu" EDITOR_ENV="-u DBUS_SESSION_BUS_ADDRESS HOME=$home XDG_STATE_HOME=$SCRATCH/not-a-folder/state
    PATH=$MENU_PATH SDL_AUDIODRIVER=dummy" launch_editor "$home" "${MENU_COMMAND[@]}"
check "the chooser opens" wait_for_chooser
check "... in the home folder" zenity_starts_in "$home"
choose_folder "$game"
check "a box says the folder cannot be remembered" dismiss_message_box "Game Folder Not Remembered"
check "... where and why" stderr_holds "$SCRATCH/not-a-folder/state/vellomar/last-game-folder
Not a directory."
# Its save was loaded as the box showed: it is edited as it is.
check "then the editor's window" wait_for_editor_window "$before"
press "${EDIT_HEALTH[@]}" ctrl+s
check "... editing the chosen game's save" health_saved "$game/Profile.dat"
press "${LEAVE_FROM_HEALTH[@]}"
wait_for_exit 10
check "... and ending with 0" status_is 0

echo "== a port player's desktop: the save in ~/.local/share, the game folder without one"
port_desktop() {
    local home="$SCRATCH/home-port-player" port_game="$SCRATCH/games/Port Game" save
    save="$home/.local/share/doukutsu-rs/Profile.dat"
    mkdir -p "$(dirname "$save")"
    "$MAKE_GAME_DIR" "$port_game"
    mv "$port_game/Profile.dat" "$save"
    local before
    before=$(editor_windows)
    local tests_data_home=$XDG_DATA_HOME
    unset XDG_DATA_HOME  # the menu's session has the default data home, in its HOME
    start_from_menu "$home"
    check "port: the folder chooser asks for the game" wait_for_chooser
    choose_folder "$port_game"
    check "port: the editor's window appears" wait_for_editor_window "$before"
    press "${EDIT_ITEM[@]}" ctrl+s
    check "port: the edit reaches the port's save" wait_until 5 item_saved "$save"
    check "port: no save is made in the game folder" [ ! -e "$port_game/Profile.dat" ]
    press "${LEAVE_FROM_ITEM_ROW_TWO[@]}"
    wait_for_exit 10
    check "port: ends with 0" status_is 0
    check "port: the game folder is remembered" remembers "$home" "$port_game"
    before=$(editor_windows)
    start_from_menu "$home"
    check "port: the next start opens the window" wait_for_editor_window "$before"
    check "port: ... without asking" no_chooser
    press "${EDIT_HEALTH[@]}" ctrl+s
    check "port: ... on the same save" wait_until 5 health_saved "$save"
    press "${LEAVE_FROM_HEALTH[@]}"
    wait_for_exit 10
    check "port: ends with 0 again" status_is 0
    export XDG_DATA_HOME=$tests_data_home
}
port_desktop

echo "== no session bus, started by another user: no bus is launched, keys at once"
if [ "$(id -u)" -eq 0 ]; then
    use_another_player
    # An account of the base system that nothing else here runs as (unlike
    # nobody), so that the bus processes counted are this editor's. It must be
    # a real account: libdbus launches no bus for a user id without one.
    user=$(id -u games)
    dir=$(new_game_dir no-bus)
    chmod -R a+rwX "$dir"
    bus_processes() { pgrep -u "$user" dbus | sort; }
    before_bus=$(bus_processes)
    RUN_AS="setpriv --reuid=$user --regid=$(id -g games) --clear-groups" EDITOR_ENV="-u DBUS_SESSION_BUS_ADDRESS SDL_AUDIODRIVER=dummy" \
        start_editor "$dir" "$PLAYER_BIN/vellomar"
    press "${EDIT_HEALTH[@]}" ctrl+s
    # Right after the keys: no stall at the first tick, when the sound starts.
    saved_at_once() { wait_until 1 health_saved "$dir/Profile.dat"; }
    check "the first keys and Ctrl+S land within a second" saved_at_once
    press "${LEAVE_FROM_HEALTH[@]}"
    wait_for_exit 10
    check "ends with 0" status_is 0
    launched=$(comm -13 <(printf '%s\n' "$before_bus") <(bus_processes) | tr '\n' ' ')
    check "no dbus-launch or dbus-daemon is left behind" [ -z "${launched// /}" ]
    # shellcheck disable=SC2086
    [ -z "${launched// /}" ] || kill $launched 2>/dev/null  # the ones this test caused
else
    skip_case "the no-bus case runs the editor as another user, which needs root"
fi

finish
