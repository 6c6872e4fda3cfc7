#!/usr/bin/env bash
# The picture on every screen: a window scaled by --scale, GDK_SCALE or the
# desktop's Xft.dpi shows each pixel of the 640x480 picture as an exact square
# at its place; on a display with no 640x480 mode, Alt+Enter fills the screen
# with the picture at the largest whole scale, centred, and the keys, the
# blinking and saving go on as in the window.
source "$(dirname "$0")/common.sh"

stop_virtual_display() {
    stop_everything
    EDITOR_PID=""
}
# shot NAME OPTIONS KEYS...: a fresh editor started with OPTIONS (words, may
# be ""), KEYS pressed, its window as NAME.png.
# same_png A B: the two screenshots show the same pixels.
same_png() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

# both_start_phases: the start screen blinks; its two pictures are kept as
# start-a.png and start-b.png (the same one twice when it shows no blink in
# two seconds, as a starved editor might).
both_start_phases() {
    take_screenshot "$SCRATCH/start-b.png"
    ! same_png "$SCRATCH/start-a.png" "$SCRATCH/start-b.png"
}

# shows_keys_taken PNG: a screenshot that is neither start picture and that
# a second screenshot agrees with; it is kept as PNG.
shows_keys_taken() {
    take_screenshot "$1"
    ! same_png "$1" "$SCRATCH/start-a.png" && ! same_png "$1" "$SCRATCH/start-b.png" && settled "$1"
}

shot() {
    local name=$1 options=$2
    shift 2
    local dir
    dir=$(new_game_dir "$name")
    # shellcheck disable=SC2086
    start_editor "$dir" "$VELLOMAR" $options
    # With no window manager a new window stands at (-1, -1), its first row
    # and column off the screen, where a screenshot cannot see them.
    xdotool windowmove --sync "$EDITOR_WINDOW" 0 0
    GEOMETRY=$(window_geometry)
    if [ $# -eq 0 ]; then
        take_screenshot "$SCRATCH/$name.png"
    else
        # The states shown do not blink, and none is the start screen: once
        # a screenshot is neither start picture and a second one agrees, the
        # frame has caught up with the keys, however busy the machine.
        take_screenshot "$SCRATCH/start-a.png"
        wait_until 2 both_start_phases || true
        press "$@"
        wait_until 10 shows_keys_taken "$SCRATCH/$name.png"
        GEOMETRY=$(window_geometry)
    fi
    kill "$EDITOR_PID"
    wait "$EDITOR_PID" 2>/dev/null
}

# States in which nothing blinks: each shows the same picture whenever it is
# taken. From the weapon row: the weapon menu, the weapon chooser, the stats
# form on OK, the health form on OK, the exit prompt.
STATES=(menu chooser stats health prompt)
declare -A KEYS=([menu]="Return" [chooser]="Return Return" [stats]="Return Down Return Up"
    [health]="Up Return Up" [prompt]="Up Up Return")

echo "== scaled windows"
start_virtual_display 2048x1536
for state in "${STATES[@]}"; do
    # shellcheck disable=SC2086
    shot "$state-1" "" ${KEYS[$state]}
    check "$state: the plain window is 640x480" [ "${GEOMETRY%%+*}" = 640x480 ]
    # shellcheck disable=SC2086
    shot "$state-scale2" "--scale 2" ${KEYS[$state]}
    check "$state, --scale 2: the window is 1280x960" [ "${GEOMETRY%%+*}" = 1280x960 ]
    check "$state, --scale 2: every pixel a 2x2 square in its place" \
        scaled_by 2 "$SCRATCH/$state-1.png" "$SCRATCH/$state-scale2.png"
done
shot menu-scale3 "--scale 3" Return
check "--scale 3: the window is 1920x1440, each pixel 3x3" [ "${GEOMETRY%%+*}" = 1920x1440 ]
check "--scale 3: every pixel a 3x3 square in its place" scaled_by 3 "$SCRATCH/menu-1.png" "$SCRATCH/menu-scale3.png"

echo 'Xft.dpi: 192' | xrdb -merge
shot menu-dpi192 "" Return
check "Xft.dpi 192: the window is 1280x960" [ "${GEOMETRY%%+*}" = 1280x960 ]
check "Xft.dpi 192: every pixel a 2x2 square" scaled_by 2 "$SCRATCH/menu-1.png" "$SCRATCH/menu-dpi192.png"
shot menu-dpi192-option "--scale 1" Return
check "Xft.dpi 192 with --scale 1: the plain window" [ "${GEOMETRY%%+*}" = 640x480 ]
check "... the same picture" scaled_by 1 "$SCRATCH/menu-1.png" "$SCRATCH/menu-dpi192-option.png"
xrdb -load /dev/null
EDITOR_ENV="SDL_AUDIODRIVER=dummy GDK_SCALE=2" shot menu-gdk "" Return
check "GDK_SCALE=2: the window is 1280x960" [ "${GEOMETRY%%+*}" = 1280x960 ]

dir=$(new_game_dir snap)
start_editor "$dir" "$VELLOMAR" --scale 2
xdotool windowsize "$EDITOR_WINDOW" 700 500
sleep 0.5
check "a resized scaled window snaps back to 1280x960" [ "$(window_geometry | cut -d+ -f1)" = 1280x960 ]
kill "$EDITOR_PID"
wait "$EDITOR_PID" 2>/dev/null
stop_virtual_display

echo "== full screen on a display without a 640x480 mode"
start_virtual_display 1280x1024
shot window-menu "" Return
dir=$(new_game_dir full)
cp "$dir/Profile.dat" "$SCRATCH/full.loaded"
start_editor "$dir"
press Return alt+Return
check "Alt+Enter: the window fills the 1280x1024 screen" wait_until 10 geometry_is 1280x1024+0+0
check "... the game mode was asked for first" stderr_has "$dir" "failed to change screen settings"
full_picture_centred() {
    xwd -silent -root | convert xwd:- "PNG24:$SCRATCH/full.png"
    convert "$SCRATCH/full.png" -crop 1280x960+0+32 +repage "PNG24:$SCRATCH/full-picture.png"
    scaled_by 2 "$SCRATCH/window-menu.png" "$SCRATCH/full-picture.png"
}
check "the picture at scale 2, centred" wait_until 3 full_picture_centred
for band in 1280x32+0+0 1280x32+0+992; do
    check "the band $band in the clear colour" \
        [ "$(convert "$SCRATCH/full.png" -crop "$band" +repage -format '%k %[pixel:p{0,0}]' info:)" = "1 srgb(0,0,16)" ]
done
press Escape "${EDIT_HEALTH[@]}" ctrl+s
check "full screen: keys and saving work" health_saved "$dir/Profile.dat"
screen_signature() { xwd -silent -root | convert xwd:- -format '%#' info:; }
first=$(screen_signature)
blinks() { [ "$(screen_signature)" != "$first" ]; }
check "full screen: the highlight blinks" wait_until 3 blinks
press alt+Return
window_is_plain() { [ "$(window_geometry | cut -d+ -f1)" = 640x480 ]; }
check "Alt+Enter again: the 640x480 window" wait_until 10 window_is_plain
check "... titled Vellomar" [ "$(xdotool getwindowname "$EDITOR_WINDOW")" = Vellomar ]
press alt+Return
check "a third Alt+Enter: full screen again" wait_until 10 geometry_is 1280x1024+0+0
press alt+Return "${LEAVE_FROM_HEALTH[@]}"
wait_for_exit 10
check "ends with 0" status_is 0
mkdir -p "$(dirname "$VELLOMAR")/screens"
cp "$SCRATCH/menu-scale2.png" "$SCRATCH/full.png" "$(dirname "$VELLOMAR")/screens/" 2>/dev/null || true
stop_virtual_display

finish
