#!/usr/bin/env bash
# Two monitors on one X screen, under openbox and with no window manager:
# Alt+Enter makes the window cover the monitor it is on, exactly, with the
# picture centred on that monitor at the largest whole scale that fits it;
# Alt+Enter again puts the window back where it was, at its old size. The
# desktop's scale never opens a window larger than its monitor; --scale is
# obeyed, with a word on stderr.
source "$(dirname "$0")/common.sh"

CLEAR_COLOUR="srgb(0,0,16)"

# use_monitors "NAME W/MMxH/MM+X+Y"...: the screen's monitors are these and
# no others, in xrandr's own words.
use_monitors() {
    local monitor
    # shellcheck disable=SC2086
    for monitor in "$@"; do xrandr --setmonitor $monitor none; done
    # Xvfb's one output is a monitor of its own, the whole screen; turned off,
    # it leaves the monitors above. (xrandr then fails to shrink the screen,
    # which keeps its size.)
    xrandr --output screen --off >/dev/null 2>&1 || true
    local listed
    listed=$(xrandr --listmonitors | awk 'NR > 1 {print $2, $3}')
    [ "$listed" = "$(printf '%s\n' "$@")" ] || {
        echo "the X server shows other monitors than those asked for:" >&2
        xrandr --listmonitors >&2
        return 1
    }
}

window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# A window openbox has taken on: framed, and shown.
framed() {
    xprop -id "$EDITOR_WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = ' &&
        xwininfo -id "$EDITOR_WINDOW" | grep -q 'Map State: IsViewable'
}
# openbox with its own settings, here only where it opens a new window: on
# its first monitor, wherever the pointer is.
start_openbox() {
    cat >"$SCRATCH/openbox.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <placement><policy>Smart</policy><center>yes</center><monitor>Primary</monitor><primaryMonitor>1</primaryMonitor></placement>
</openbox_config>
EOF
    setpriv --pdeathsig TERM openbox --sm-disable --config-file "$SCRATCH/openbox.xml" >"$SCRATCH/openbox.log" 2>&1 &
    OPENBOX_PID=$!
    wait_until 10 window_manager_runs || { echo "openbox did not start" >&2; cat "$SCRATCH/openbox.log" >&2; return 1; }
}
stop_openbox() {
    [ -n "${OPENBOX_PID:-}" ] || return 0
    kill "$OPENBOX_PID" 2>/dev/null || true
    wait "$OPENBOX_PID" 2>/dev/null || true
    OPENBOX_PID=""
}
at_exit stop_openbox

# The window at WHERE ("X Y", the frame's corner under openbox), shown and
# holding still there: GEOMETRY is where it stands.
move_window() {
    # shellcheck disable=SC2086
    xdotool windowmove --sync "$EDITOR_WINDOW" $1
    local before
    still() {
        before=$(window_geometry)
        sleep 0.2
        geometry_is "$before"
    }
    wait_until 5 still
    GEOMETRY=$before
}

# window_shows SCALE PICTURE: a screenshot of the window shows the picture
# of $SCRATCH/window.png at SCALE in the rectangle PICTURE (WxH+X+Y, in the
# window), and the rest of the window in the clear colour.
window_shows() {
    local scale=$1 picture=$2
    take_screenshot "$SCRATCH/full.png"
    convert "$SCRATCH/full.png" -crop "$picture" +repage "PNG24:$SCRATCH/full-picture.png"
    scaled_by "$scale" "$SCRATCH/window.png" "$SCRATCH/full-picture.png" 2>/dev/null || return 1
    # The picture painted over in the clear colour: then the window is one colour.
    local size=${picture%%+*} corner=${picture#*+}
    local left=${corner%+*} top=${corner#*+}
    local right=$((left + ${size%x*} - 1)) bottom=$((top + ${size#*x} - 1))
    [ "$(convert "$SCRATCH/full.png" -fill "$CLEAR_COLOUR" -draw "rectangle $left,$top $right,$bottom" -alpha off \
        -format '%k %[pixel:p{0,0}]' info:)" = "1 $CLEAR_COLOUR" ]
}

# full_screen_case NAME WHERE MONITOR SCALE PICTURE: the window, moved to
# WHERE, fills MONITOR on Alt+Enter with the picture at SCALE in PICTURE, and
# is back where it was on Alt+Enter again.
full_screen_case() {
    local name=$1 where=$2 monitor=$3 scale=$4 picture=$5
    move_window "$where"
    local before=$GEOMETRY
    wait_until 5 settled "$SCRATCH/window.png"
    press alt+Return
    check "$name: Alt+Enter, the window covers the monitor, $monitor" wait_until 10 geometry_is "$monitor"
    check "$name: the picture at scale $scale at $picture of the monitor, the rest clear" \
        wait_until 3 window_shows "$scale" "$picture"
    xwd -silent -root | convert xwd:- "PNG24:$SCRATCH/$name-full.png"
    press alt+Return
    check "$name: Alt+Enter again, the window is back at $before" wait_until 10 geometry_is "$before"
    sleep 0.5
    check "$name: ... and stays there" geometry_is "$before"
    take_screenshot "$SCRATCH/back.png"
    check "$name: ... showing the picture as before" scaled_by 1 "$SCRATCH/window.png" "$SCRATCH/back.png"
}

# Left, 1280x1024 at the origin: scale 2, the picture 1280x960 with 32 rows
# above and below. Right, 2048x1536 beside it: scale 3, the picture
# 1920x1440 with 64 columns and 48 rows around it.
TWO_MONITORS=("left 1280/338x1024/270+0+0" "right 2048/541x1536/406+1280+0")
LEFT=1280x1024+0+0
LEFT_PICTURE=1280x960+0+32
RIGHT=2048x1536+1280+0
RIGHT_PICTURE=1920x1440+64+48

for manager in none openbox; do
    echo "== two monitors, window manager: $manager"
    start_virtual_display 3328x1536
    use_monitors "${TWO_MONITORS[@]}" || { FAILURES=$((FAILURES + 1)); stop_everything; continue; }
    [ "$manager" = none ] || start_openbox
    dir=$(new_game_dir "two-$manager")
    start_editor "$dir"
    [ "$manager" = none ] || check "openbox frames the window" wait_until 10 framed
    press Return  # the weapon menu: nothing in it blinks
    full_screen_case "$manager-left" "300 200" "$LEFT" 2 "$LEFT_PICTURE"
    # Straddling the seam, its centre on the right monitor.
    full_screen_case "$manager-seam" "1000 100" "$RIGHT" 3 "$RIGHT_PICTURE"
    full_screen_case "$manager-right" "2000 600" "$RIGHT" 3 "$RIGHT_PICTURE"
    if [ "$manager" = openbox ]; then
        # Its centre on the left monitor, most of it over the right one,
        # where openbox makes it full screen: the picture follows the size
        # the window manager grants.
        full_screen_case "$manager-granted" "950 760" "$RIGHT" 3 "$RIGHT_PICTURE"
    fi
    press Escape alt+Return
    check "$manager: Escape closes the menu, Alt+Enter fills the right monitor" wait_until 10 geometry_is "$RIGHT"
    press ctrl+s
    check "$manager: Ctrl+S saves in full screen" wait_until 5 test -e "$dir/Profile.dat.bak"
    press alt+Return "${LEAVE_FROM_WEAPONS[@]}"
    wait_for_exit 10
    check "$manager: the editor ends with 0" status_is 0
    stop_openbox
    stop_everything
done

echo "== the desktop's scale on a 1366x768 screen"
start_virtual_display 1366x768
# scale_case NAME ENV OPTIONS SIZE: the editor started with ENV (words) and
# OPTIONS opens a window of SIZE.
scale_case() {
    local dir
    dir=$(new_game_dir "$1")
    # shellcheck disable=SC2086
    EDITOR_ENV="SDL_AUDIODRIVER=dummy $2" start_editor "$dir" "$VELLOMAR" $3
    check "$1: the window is $4" wait_until 5 window_size_is "$4"
    sleep 0.5
    check "$1: ... and stays so" window_size_is "$4"
    SCALE_DIR=$dir
    kill "$EDITOR_PID"
    wait "$EDITOR_PID" 2>/dev/null
}
window_size_is() { [ "$(window_geometry | cut -d+ -f1)" = "$1" ]; }
scale_case gdk-scale-2 GDK_SCALE=2 "" 640x480
check "gdk-scale-2: no word on stderr" [ ! -s "$SCALE_DIR/.editor.err" ]
echo 'Xft.dpi: 192' | xrdb -merge
scale_case dpi-192 "" "" 640x480
xrdb -load /dev/null
scale_case option-scale-2 GDK_SCALE=2 "--scale 2" 1280x960
check "option-scale-2: a word that the window does not fit" \
    stderr_has "$SCALE_DIR" "--scale 2 makes a 1280x960 window, larger than fits on the 1366x768 monitor"
stop_everything

echo "== a laptop and a large monitor, openbox opening windows on the laptop's"
start_virtual_display 3926x1440
use_monitors "laptop 1366/344x768/194+0+0" "large 2560/597x1440/336+1366+0" || FAILURES=$((FAILURES + 1))
start_openbox
# The pointer on the large monitor, where a scale of 2 fits; openbox opens the
# window on the laptop's all the same, and there it is lowered to 1.
xdotool mousemove 2500 700
dir=$(new_game_dir mixed)
EDITOR_ENV="SDL_AUDIODRIVER=dummy GDK_SCALE=2" start_editor "$dir"
check "openbox frames the window" wait_until 10 framed
on_the_laptop() {
    local x y
    IFS=+ read -r _ x y <<<"$(window_geometry)"
    [ "$x" -ge 0 ] && [ "$((x + 640))" -le 1366 ] && [ "$y" -ge 0 ] && [ "$((y + 480))" -le 768 ]
}
check "GDK_SCALE=2: the window is lowered to 640x480" wait_until 5 window_size_is 640x480
sleep 0.5
check "... and stays so" window_size_is 640x480
check "... wholly on the laptop's monitor" on_the_laptop
take_screenshot "$SCRATCH/mixed.png"
check "... showing the whole picture" pixel_is "$SCRATCH/mixed.png" 300 250 "srgb(25,33,66)"
kill "$EDITOR_PID"
wait "$EDITOR_PID" 2>/dev/null
stop_openbox
stop_everything

mkdir -p "$(dirname "$VELLOMAR")/screens"
cp "$SCRATCH"/*-full.png "$SCRATCH/mixed.png" "$(dirname "$VELLOMAR")/screens/" 2>/dev/null || true
finish
