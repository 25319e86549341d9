#!/usr/bin/env bash
# What the game plays on without says so, once, on stderr: a texture that
# cannot be read, a model cut short, one that gives no object and one whose
# face sets the reader cannot use each have their line, and
# nothing else is said. The game itself plays as with every file whole: its
# demo, recorded with the broken files, verifies against the whole ones.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1024x768 E2E_LINUX E2E_DATA E2E_REPLAY

# break_data HOW: one way of spoiling the data copy.
break_data() {
  local d=$e2e_work/data
  case $1 in
    floor-missing) rm "$d/floor.bmp" ;;
    floor-cut) head -c 100 "$E2E_DATA/floor.bmp" >"$d/floor.bmp" ;;
    # 8 bits a pixel in the header.
    wall-8-bit) { head -c 28 "$E2E_DATA/wall.bmp" && printf '\010\000' && tail -c +31 "$E2E_DATA/wall.bmp"; } >"$d/wall.bmp" ;;
    wall-short) printf 'BM not an image' >"$d/wall.bmp" ;;
    # RLE8 in the compression field of a 24-bit image.
    wall-compressed) { head -c 30 "$E2E_DATA/wall.bmp" && printf '\001' && tail -c +32 "$E2E_DATA/wall.bmp"; } >"$d/wall.bmp" ;;
    flare-dir) rm "$d/flare.bmp" && mkdir "$d/flare.bmp" ;;
    robot-texture-missing) rm "$d/robotface.bmp" ;;
    # Cut inside the first point list: the reader gets no object.
    robot-cut) awk '{ print } /point \[/ { exit }' "$E2E_DATA/robot.wrl" | sed '$ s/point \[.*/point [ 1 2/' >"$d/robot.wrl" ;;
    # Cut inside the fifth face set: four objects read.
    robot-cut-later) head -c 6282 "$E2E_DATA/robot.wrl" >"$d/robot.wrl" ;;
    prize-empty) : >"$d/score.wrl" ;;
    # As an exporter writes it: values on the keyword lines, no lists but the points.
    robot-exported) printf '#VRML V1.0 ascii\nSeparator {\n  Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] }\n  IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] }\n}\n' >"$d/robot.wrl" ;;
    two) rm "$d/floor.bmp" && : >"$d/score.wrl" ;;
  esac
}

while IFS='|' read -r how lines; do
  rm -rf "$e2e_work/data" "$e2e_work/rc"
  e2e_copy_data
  break_data "$how" || e2e_fail "$how: cannot spoil the data"
  demo=$e2e_work/$how.txt
  e2e_start_game "$E2E_LINUX" --record "$demo"
  game=$(e2e_pass_dialog)
  # Some hundred ticks: a robot catches the player, invisible or not.
  e2e_wait_title "$game" "Quibo! You 0 : Robots 1 !" || e2e_fail "$how: no play"
  e2e_keys "$game" Escape
  rc=$(e2e_wait_exit) || e2e_fail "$how: Esc did not end the game"
  [ "$rc" = 0 ] || e2e_fail "$how: exit code $rc: $(cat "$e2e_work/game.log")"
  want=$(printf '%b' "$lines")
  [ "$(cat "$e2e_work/game.log")" = "$want" ] ||
    e2e_fail "$how: said
$(cat "$e2e_work/game.log")
not
$want"
  e2e_verifies "$demo" "$how: the game played otherwise"
done <<EOT
floor-missing|quibo: floor.bmp: cannot read it (No such file or directory); the floor is drawn without it
floor-cut|quibo: floor.bmp: cannot read it (cut short); the floor is drawn without it
wall-8-bit|quibo: wall.bmp: cannot read it (not a 24-bit BMP image); the walls are drawn without it
wall-short|quibo: wall.bmp: cannot read it (cut short); the walls are drawn without it
wall-compressed|quibo: wall.bmp: cannot read it (compressed BMP images are not read (this one is RLE8); save it uncompressed); the walls are drawn without it
flare-dir|quibo: flare.bmp: cannot read it (not a regular file); the flare is drawn without it
robot-texture-missing|quibo: robotface.bmp: cannot read it (No such file or directory); the robots are drawn without it
robot-cut|quibo: robot.wrl: cut short (it ends inside a node); 0 objects read\nquibo: robot.wrl: no object in it; the robots are not drawn
robot-cut-later|quibo: robot.wrl: cut short (it ends inside a node); 4 objects read
prize-empty|quibo: score.wrl: no object in it; the prize is not drawn
robot-exported|quibo: robot.wrl: 0 of 1 face set read; found no Normal list, no TextureCoordinate2 list, values on a keyword line; the reader needs Coordinate3, Normal and TextureCoordinate2 lists ahead of the face sets, a list's values on the lines after its keyword's (quibo-model convert makes it so); the robots are not drawn
two|quibo: floor.bmp: cannot read it (No such file or directory); the floor is drawn without it\nquibo: score.wrl: no object in it; the prize is not drawn
EOT
echo PASS
