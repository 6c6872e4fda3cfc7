#!/usr/bin/env bash
# The editor refuses to run where the game's files are missing or wrong: a
# message box, status 1, nothing written. Every edition's script is taken:
# only a file without events is refused.
source "$(dirname "$0")/common.sh"
start_virtual_display

dir=$(new_game_dir no-profile); rm "$dir/Profile.dat"
expect_refusal "no Profile.dat" "Profile.dat Not Found" "$dir"

dir=$(new_game_dir no-text); rm "$dir/data/armsitem.tsc"
expect_refusal "no game text" "Cannot Find CaveStory" "$dir"

dir=$(new_game_dir short-text); "$MAKE_GAME_DIR" --text "$dir/data/armsitem.tsc" 9304
expect_refusal "a game text with no events" "ERROR" "$dir"
check "a game text with no events: the reason is given" stderr_has "$dir" "holds no events"

font_library_loaded() { grep -qE 'libfreetype|libfontconfig' "/proc/$EDITOR_PID/maps"; }
description_area() { convert "$1" -crop 470x128+86+349 +repage "$2"; }

echo "== the English release's script: no font library"
dir=$(new_game_dir english)
start_editor "$dir"
take_screenshot "$SCRATCH/english.png"
check "English: no font library is loaded" eval '! font_library_loaded'
press "${LEAVE_FROM_WEAPONS[@]}"
wait_for_exit 10
check "English: ends with 0" status_is 0

echo "== the Japanese original's script, Shift-JIS with its key, in the + edition's place"
dir=$(new_game_dir japanese)
rm "$dir/data/armsitem.tsc"; mkdir "$dir/data/base"
"$MAKE_GAME_DIR" --events "$dir/data/base/ArmsItem.tsc" 57 CP932 $'\xe3\x83\x9d\xe3\x83\xbc\xe3\x83\xa9\xe3\x83\xbc'
start_editor "$dir"
take_screenshot "$SCRATCH/japanese.png"
check "Japanese: the font library is loaded for its letters" font_library_loaded
description_area "$SCRATCH/english.png" "$SCRATCH/english-text.png"
description_area "$SCRATCH/japanese.png" "$SCRATCH/japanese-text.png"
check "Japanese: the description is not the English one" \
    eval '[ "$(compare -metric AE "$SCRATCH/english-text.png" "$SCRATCH/japanese-text.png" null: 2>&1)" != 0 ]'
press "${LEAVE_FROM_WEAPONS[@]}"
wait_for_exit 10
check "Japanese: ends with 0" status_is 0

echo "== --text-encoding"
dir=$(new_game_dir russian)
"$MAKE_GAME_DIR" --events "$dir/data/armsitem.tsc" 13 WINDOWS-1251 $'\xd0\x9f\xd0\xb8\xd1\x81\xd1\x82\xd0\xbe\xd0\xbb'
start_editor "$dir"
take_screenshot "$SCRATCH/guessed.png"
check "a Windows-1251 script read as guessed: Latin letters only, no font library" eval '! font_library_loaded'
press "${LEAVE_FROM_WEAPONS[@]}"
wait_for_exit 10
start_editor "$dir" "$VELLOMAR" --text-encoding=WINDOWS-1251
take_screenshot "$SCRATCH/chosen.png"
check "--text-encoding=WINDOWS-1251: Cyrillic letters from the system font" font_library_loaded
description_area "$SCRATCH/guessed.png" "$SCRATCH/guessed-text.png"
description_area "$SCRATCH/chosen.png" "$SCRATCH/chosen-text.png"
check "--text-encoding=WINDOWS-1251: another picture than the guess" \
    eval '[ "$(compare -metric AE "$SCRATCH/guessed-text.png" "$SCRATCH/chosen-text.png" null: 2>&1)" != 0 ]'
press "${LEAVE_FROM_WEAPONS[@]}"
wait_for_exit 10
check "--text-encoding=WINDOWS-1251: ends with 0" status_is 0

launch_editor "$dir" "$VELLOMAR" --text-encoding=NO-SUCH-ENCODING
wait_for_exit 10
check "--text-encoding with an unknown name: status 2" status_is 2
check "--text-encoding with an unknown name: says so" stderr_has "$dir" "--text-encoding takes an encoding iconv knows"

finish
