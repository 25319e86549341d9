# The end-to-end tests' windows and keys: waits for a window, its title and
# its place, keys typed and held, the setup dialog, the error box and the
# results box. Part of e2e_lib.sh, which the tests source.

# e2e_wait_window NAME-REGEX: prints the id of the first window so named.
# Under a window manager, once the manager has framed and shown it (or a
# limit): until then the window takes no clicks and gives no picture.
e2e_wait_window() {
  local id=
  named() { id=$(xdotool search --name "$1" 2>/dev/null | head -n1); [ -n "$id" ]; }
  e2e_wait named "$1" || return 1
  if [ -n "$e2e_wm_pid" ]; then
    managed() {
      xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = ' &&
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'
    }
    e2e_wait managed || echo "window $id not shown by the window manager" >&2
  fi
  echo "$id"
}

# e2e_wait_gone NAME-REGEX: succeeds once no window so named is left.
e2e_wait_gone() {
  none_named() { ! xdotool search --name "$1" >/dev/null 2>&1; }
  e2e_wait none_named "$1"
}

# e2e_title_is ID TEXT: the window's title reads TEXT now.
# e2e_wait_title ID TEXT: succeeds once it does.
e2e_title_is() {
  [ "$(xdotool getwindowname "$1" 2>/dev/null || true)" = "$2" ]
}

e2e_wait_title() {
  e2e_wait e2e_title_is "$1" "$2" && return 0
  echo "title is: $(xdotool getwindowname "$1" 2>/dev/null || true)" >&2
  return 1
}

# e2e_outer_geometry ID: "X,Y WIDTHxHEIGHT" of the window with the frame the
# window manager draws around it (none without one); for e2e_wait_geometry too.
e2e_outer_geometry() {
  local at size x y w h left=0 right=0 top=0 bottom=0 frame
  read -r at size <<<"$(e2e_window_geometry "$1" || true)"
  x=${at%,*} y=${at#*,} w=${size%x*} h=${size#*x}
  frame=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' || true)
  [ -z "$frame" ] || IFS=', ' read -r left right top bottom <<<"$frame"
  echo "$((x - left)),$((y - top)) $((w + left + right))x$((h + top + bottom))"
}

# e2e_keys ID KEY...: focuses the window and types the keys into it.
e2e_keys() {
  local id=$1
  shift
  timeout "$e2e_limit" xdotool windowfocus --sync "$id" && xdotool key --delay 50 "$@"
}

# e2e_hold KEY SECONDS: holds the key down that long in the focused window.
e2e_hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

# e2e_pass_dialog: waits for the setup dialog, presses Enter and prints the game window's id.
e2e_pass_dialog() {
  local dialog game
  dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no setup dialog"
  e2e_keys "$dialog" Return || e2e_fail "no Enter into the setup dialog"
  game=$(e2e_wait_window '^Quibo( !|! You)') || e2e_fail "no game window"
  echo "$game"
}

# e2e_pass_dialog_fullscreen: waits for the setup dialog, checks its
# "Switch to Fullscreen" box (112, 84 dialog units: 168, 137 pixels) with a
# real click, presses Enter once it shows checked, and prints the game
# window's id. A window manager may still be placing the dialog when the
# first click comes, which then lands beside it: it clicks again until the
# box shows checked.
e2e_pass_dialog_fullscreen() {
  local dialog game mark=
  dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no setup dialog"
  box_checked() {
    e2e_settled_shot "$dialog" "$e2e_work/dialog.png" || return 1
    mark=$(e2e_mean "$e2e_work/dialog.png" 6x6+172+140)
    awk -v m="$mark" 'BEGIN { exit !(m < 0.6) }'
  }
  click_checks() {
    box_checked && return 0
    xdotool mousemove --window "$dialog" 175 143 click 1
    e2e_wait_for 3 box_checked
  }
  e2e_wait click_checks || e2e_fail "full-screen box not checked ($mark)"
  e2e_keys "$dialog" Return || e2e_fail "no Enter into the setup dialog"
  game=$(e2e_wait_window '^Quibo( !|! You)') || e2e_fail "no game window"
  echo "$game"
}

# e2e_error_box_id: the id of the window captioned "Quibo error", the box
# that says why the program cannot go on (its name is UTF-8, which xdotool's
# search does not match).
e2e_error_box_id() {
  xwininfo -root -tree 2>/dev/null | awk 'index($0, "\"Quibo error\":") { print $1; exit }' | grep .
}

# e2e_error_box: waits for that box and prints its id.
e2e_error_box() {
  e2e_wait e2e_error_box_id >/dev/null && e2e_error_box_id
}

# e2e_dialog_shows DIALOG-ID CHECKED: succeeds once the dialog's painted
# picture has exactly the controls of CHECKED checked: seven digits, the five
# sizes then bilinear and full screen, 1 for checked. A checked radio or box
# has a dark mark in it.
e2e_dialog_shows() {
  local shot="$e2e_work/dialog_marks.png" marks= place
  e2e_settled_shot "$1" "$shot" || return 1
  for place in 35+78 35+99 35+122 35+146 35+168 172+114 172+140; do
    marks+="$(e2e_mean "$shot" "6x6+$place") "
  done
  # Sizes apart from each other, boxes apart from each other: a checked one
  # is clearly darker than every unchecked one of its kind.
  awk -v m="$marks" -v want="$2" 'BEGIN {
    n = split(m, v, " ")
    if (n != 7) exit 1
    for (i = 1; i <= 7; i++) {
      for (j = 1; j <= 7; j++) {
        if ((i <= 5) != (j <= 5)) continue
        ci = substr(want, i, 1); cj = substr(want, j, 1)
        if (ci == 1 && cj == 0 && !(v[i] < v[j] - 0.05)) exit 1
      }
    }
    exit 0
  }' && { e2e_dialog_last=; return 0; }
  e2e_dialog_last=$marks
  return 1
}

# e2e_wait_dialog_shows DIALOG-ID CHECKED: e2e_dialog_shows until it holds, or a limit.
e2e_wait_dialog_shows() {
  e2e_wait e2e_dialog_shows "$1" "$2" && return 0
  echo "dialog marks (five sizes, bilinear, full screen): $e2e_dialog_last, not $2" >&2
  return 1
}

# e2e_results_box [GAME-ID]: presses Space in a full-screen game (GAME-ID, or
# the window with the focus, as under Wine) until its results box shows,
# which is once the player is caught (Space does nothing before); prints the
# box's id.
e2e_results_box() {
  local box= game=${1:-}
  boxed() { box=$(xdotool search --onlyvisible --name '^Game results$' 2>/dev/null | head -n1 || true); [ -n "$box" ]; }
  space() { if [ -n "$game" ]; then e2e_keys "$game" space; else xdotool key space; fi; }
  space_boxes() { space && e2e_wait_for 1 boxed; }
  e2e_wait space_boxes || return 1
  echo "$box"
}
