# The one library of the end-to-end tests, for the Linux and the Windows
# program alike: each test sources it first and then calls e2e_begin. Every
# test gets a temporary directory of its own ($e2e_work), its own virtual
# display, its own copy of the data and a time limit on everything it starts;
# the waits and their limits are xvfb.sh's, the Windows program's own steps
# e2e_wine.sh's. A failure is e2e_fail's: the FAIL line, then what the
# program wrote, its exit code (or its stacks while it runs) and the windows
# on the display.
#
# Every input comes from the environment (tests/e2e/CMakeLists.txt sets them),
# never from the command line:
#   E2E_DATA         the game's data folder        E2E_LINUX   the Linux program
#   E2E_REPLAY       the replay tool               E2E_EXE     quibo.exe
#   E2E_PROBE        the Wine tests' window probe  WINEPREFIX  the run's Wine prefix
#   E2E_WM           "openbox": the test runs under that window manager
# and what one test alone needs, named at its top.
set -eEuo pipefail

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$e2e_dir/xvfb.sh"
source "$e2e_dir/e2e_wine.sh"

e2e_work=$(mktemp -d)
# The settings the Linux program keeps between runs stay with the test.
export XDG_CONFIG_HOME="$e2e_work/config"
e2e_wine=
e2e_game_pid=
e2e_wm_pid=
e2e_xvfb_pid=
e2e_undo=   # a command the test's end runs first, to put back what the test changed

# A command that fails outside a condition ends the test (set -e): it is
# named, with the report, unless e2e_fail has told why already.
e2e_failed_command=
trap 'e2e_failed_command="line $LINENO: $BASH_COMMAND"' ERR

e2e_cleanup() {
  local rc=$?
  if [ "$rc" != 0 ] && [ ! -e "$e2e_work/reported" ]; then
    echo "FAIL: exit code $rc after a command that failed (${e2e_failed_command:-unknown})" >&2
    e2e_tell
  fi
  if [ -n "$e2e_undo" ]; then $e2e_undo || true; fi
  # The game may still run after a failure.
  if [ -n "$e2e_wine" ]; then timeout 20 wineserver -k 2>/dev/null || true; fi
  if [ -n "$e2e_game_pid" ]; then kill "$e2e_game_pid" 2>/dev/null || true; fi
  if [ -n "$e2e_wm_pid" ]; then kill "$e2e_wm_pid" 2>/dev/null || true; fi
  if [ -n "$e2e_xvfb_pid" ]; then kill "$e2e_xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$e2e_work"
}
trap e2e_cleanup EXIT

# e2e_fail TEXT: the test fails, saying why. Called in a command substitution
# too: the report comes once, with the first FAIL.
e2e_fail() {
  echo "FAIL: $*" >&2
  e2e_tell
  exit 1
}

# e2e_tell: what a failure shows under its FAIL line (xvfb.sh's e2e_report),
# once in a test, once it has started a program.
e2e_tell() {
  mkdir "$e2e_work/reported" 2>/dev/null || return 0
  [ -e "$e2e_work/game.log" ] || return 0
  # The stacks are the Linux program's: under Wine they would be Wine's.
  local pid=$e2e_game_pid
  [ -z "$e2e_wine" ] || pid=
  e2e_report "$e2e_work/game.log" "$e2e_work/rc" "$pid" || true
  # What the window manager said, if one ran: its trouble is not ours to hide.
  if [ -n "$e2e_wm_pid" ] && [ -s "$e2e_work/wm.log" ]; then
    sed 's/^/openbox: /' "$e2e_work/wm.log" | tail -n 20 >&2 || true
  fi
}

# e2e_begin [--wine] [--display WIDTHxHEIGHT] [--data] [INPUT...]: every
# test's start. Each INPUT (E2E_LINUX, E2E_REPLAY, ...) must be set, and one
# that is a path must name a file or folder that is there. --wine: a Windows
# test, in the run's Wine prefix. --display: a fresh Xvfb of that size (and
# openbox on it when E2E_WM says so). --data: the game's data copied into
# $e2e_work/data, where the programs run, with quibo.exe beside it for a
# Windows test.
e2e_begin() {
  local size= data= inputs=()
  while [ $# -gt 0 ]; do
    case $1 in
    --wine) e2e_wine=1 ;;
    --display) size=$2; shift ;;
    --data) data=1 ;;
    *) inputs+=("$1") ;;
    esac
    shift
  done
  if [ -n "$e2e_wine" ]; then
    # The prefix is made by the first test of the run (windows_prefix_setup.sh).
    [ -n "${WINEPREFIX:-}" ] || e2e_fail "WINEPREFIX is not set: the test is run by ctest, which names its inputs"
    export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  fi
  if [ -n "$data" ] && [ -n "$e2e_wine" ]; then inputs+=(E2E_DATA E2E_EXE E2E_PROBE); fi
  if [ -n "$data" ] && [ -z "$e2e_wine" ]; then inputs+=(E2E_DATA E2E_LINUX); fi
  local name
  for name in "${inputs[@]}"; do
    [ -n "${!name:-}" ] || e2e_fail "$name is not set: the test is run by ctest, which names its inputs"
    [ "${!name:0:1}" != / ] || [ -e "${!name}" ] || case $name in
    E2E_EXE | E2E_PROBE | E2E_ZIP | E2E_WIN_TRIG_TABLE)
      e2e_fail "no ${!name}: the Windows build has not made it (tools/test builds it in build-win first)" ;;
    *) e2e_fail "$name: no ${!name}" ;;
    esac
  done
  [ -z "$size" ] || e2e_start_display "$size"
  if [ -n "$data" ]; then
    e2e_copy_data
    [ -z "$e2e_wine" ] || cp "$E2E_EXE" "$e2e_work/data/quibo.exe" || e2e_fail "cannot copy quibo.exe"
  fi
}

# e2e_copy_data [DIR]: the game's assets into DIR (the test's data copy unless told).
e2e_copy_data() {
  local dir=${1:-$e2e_work/data}
  mkdir -p "$dir" && cp "$E2E_DATA"/* "$dir/" || e2e_fail "cannot copy the data into $dir"
}

# e2e_start_display WIDTHxHEIGHT [XVFB-OPTION...]: a fresh Xvfb on a display
# number it picks itself, and openbox on it when E2E_WM says so.
e2e_start_display() {
  e2e_xvfb_start "$1" "$e2e_work" "${@:2}" || e2e_fail "Xvfb did not start"
  [ "${E2E_WM:-}" != openbox ] || e2e_start_wm
}

# e2e_stop_display: ends the test's Xvfb, so that another can take its place.
e2e_stop_display() {
  kill "$e2e_xvfb_pid" 2>/dev/null || true
  wait "$e2e_xvfb_pid" 2>/dev/null || true
  e2e_xvfb_pid=
}

# e2e_start_wm: openbox on the display, with its packaged settings (its
# files go to the test's own directory), once it has finished starting. It
# owns the screen, and says so on the root window, before it has finished:
# a window mapped in between is never managed, and stays unmapped.
e2e_start_wm() {
  mkdir -p "$e2e_work/wm" || e2e_fail "no directory for the window manager"
  # A second display's window manager is waited for as the first was.
  rm -f "$e2e_work/wm/started"
  XDG_CONFIG_HOME="$e2e_work/wm" XDG_CACHE_HOME="$e2e_work/wm" XDG_DATA_HOME="$e2e_work/wm" \
    timeout "$e2e_program_limit" openbox --sm-disable --startup "touch '$e2e_work/wm/started'" >"$e2e_work/wm.log" 2>&1 &
  e2e_wm_pid=$!
  e2e_wait test -e "$e2e_work/wm/started" || e2e_fail "openbox did not start"
}

# e2e_start_game_in DIR COMMAND [ARG...]: runs it in DIR, in the background,
# under the program limit; its exit code lands in $e2e_work/rc, its stdout and
# stderr in $e2e_work/game.log, where e2e_wait_exit and e2e_fail find them.
e2e_start_game_in() {
  local dir=$1
  shift
  rm -f "$e2e_work/rc"
  (
    cd "$dir" || exit
    rc=0
    timeout "$e2e_program_limit" "$@" >"$e2e_work/game.log" 2>&1 || rc=$?
    echo "$rc" >"$e2e_work/rc"
  ) &
  e2e_game_pid=$!
}

# e2e_start_game COMMAND [ARG...]: the same in the data copy.
e2e_start_game() {
  e2e_start_game_in "$e2e_work/data" "$@"
}

# e2e_wait_exit: prints the game's exit code once it has ended.
e2e_wait_exit() {
  e2e_wait test -s "$e2e_work/rc" && { cat "$e2e_work/rc"; return 0; }
  echo "still running"
  return 1
}

# e2e_expect_exit CODE WHAT: waits for the game's end; fails unless it ended
# with CODE. WHAT names the step for the FAIL line.
e2e_expect_exit() {
  local rc
  rc=$(e2e_wait_exit) || e2e_fail "$2: the game did not end"
  [ "$rc" = "$1" ] || e2e_fail "$2: exit code $rc, not $1"
}

# e2e_game_process: the Linux program's own pid (under the subshell and its time limit).
e2e_game_process() {
  local limit
  limit=$(pgrep -P "$e2e_game_pid" -x timeout) && pgrep -P "$limit"
}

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

# e2e_results_box GAME-ID: presses Space in a full-screen game until its
# results box comes, which is once the player is caught (Space does nothing
# before); prints the box's id.
e2e_results_box() {
  local box=
  boxed() { box=$(xdotool search --name '^Game results$' 2>/dev/null | head -n1); [ -n "$box" ]; }
  space_boxes() { e2e_keys "$1" space && e2e_wait_for 1 boxed; }
  e2e_wait space_boxes "$1" || return 1
  echo "$box"
}

# e2e_shot ID FILE: the window's picture.
e2e_shot() {
  timeout "$e2e_limit" import -window "$1" "$2" || e2e_fail "no screenshot of $1"
}

# e2e_mean FILE [GEOMETRY]: mean brightness (0 to 1) of the picture or a region of it.
e2e_mean() {
  if [ -n "${2:-}" ]; then
    convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:mean]' info:
  else
    convert "$1" -colorspace gray -format '%[fx:mean]' info:
  fi
}

# e2e_differ A B: how many pixels differ between two pictures of one size
# (compare's exit code says only whether any do).
e2e_differ() {
  { compare -metric AE "$1" "$2" null: 2>&1 || true; } | awk '{ print $1 }'
}

# e2e_light_test SHOT MIN RATIO DELAY [HINT]: the light commands seen on the lit
# robots, walking back (Down held) so that the hunting robot stays in front:
# after "-" typed (by the caller) it is nearly black, more than MIN
# near-black pixels in the picture that the command SHOT FILE takes, which
# nothing unlit in the arena is; eleven "+" (DELAY ms apart) then leave fewer
# than one RATIO-th of them.
e2e_light_test() {
  local shoot=$1 min=$2 ratio=$3 dark= bright= ok=0
  near_black() { convert "$1" -colorspace gray -threshold 8% -negate -format '%[fx:round(mean*w*h)]' info:; }
  darkened() {
    "$shoot" "$e2e_work/dark.png" && dark=$(near_black "$e2e_work/dark.png") &&
      awk -v d="$dark" -v min="$min" 'BEGIN { exit !(d > min) }'
  }
  brightened() {
    "$shoot" "$e2e_work/bright.png" && bright=$(near_black "$e2e_work/bright.png") &&
      awk -v d="$dark" -v b="$bright" -v min="$min" -v r="$ratio" 'BEGIN { exit !(d > min && b * r < d) }'
  }
  xdotool keydown Down
  e2e_wait darkened || { xdotool keyup Down; e2e_fail "no dark robot came into view ($dark near-black pixels)${5:+: $5}"; }
  xdotool key --delay "$4" plus plus plus plus plus plus plus plus plus plus plus
  e2e_wait brightened || ok=$?
  xdotool keyup Down
  echo "near-black pixels: $dark dark, $bright bright"
  [ "$ok" = 0 ] || e2e_fail "\"+\" did not brighten the robots ($dark near-black pixels dark, $bright bright)"
}

# Demos and their traces, as both programs write them and the replay tool reads them.

# e2e_demo_last_tick DEMO: the tick of the demo's last checkpoint (0 for none).
e2e_demo_last_tick() {
  awk '$1 == "#" && $2 == "checkpoint" { t = $3 } END { print t + 0 }' "$1"
}

# e2e_demo_has_checkpoint DEMO TICK: the file already holds the checkpoint of that tick.
e2e_demo_has_checkpoint() {
  [ -f "$1" ] && [ "$(e2e_demo_last_tick "$1")" -ge "$2" ]
}

# e2e_demo_ticks_after_space DEMO TICKS: the file already holds that many ticks
# after its last Space ("char 32"). Counted from the Space itself: the last
# checkpoint can lie well before it on a busy machine.
e2e_demo_ticks_after_space() {
  [ -f "$1" ] && awk -v want="$2" '
    $0 == "char 32" { open = 1; n = 0 }
    open && $1 == "tick" { n += ($2 == "" ? 1 : $2) }
    END { exit !(open && n >= want) }' "$1"
}

# e2e_demo_missing TRACE: what of a proper game the replay tool's trace lacks, one
# word each; nothing when it has turns (to face along both axes), walking, a
# prize taken, a capture, a prize placed after the flicker began, and a new game.
e2e_demo_missing() {
  awk '
    $1 != "tick" { next }
    { a = ($5 % 180 + 180) % 180 }
    a == 90 { xAxis = 1 }
    $5 != 0 && a == 0 { zAxis = 1 }
    $16 == 1 && ($3 != 0 || $4 != 0) { walked = 1 }
    $17 + $18 > 0 { pickup = 1 }
    $16 == 0 && !caught { caught = 1; prizeAtCapture = $9 " " $10 }
    caught && $16 == 1 { newGame = 1 }
    # The flicker draws from the random sequence: a later prize place shows its draws.
    caught && $9 " " $10 != prizeAtCapture { respawned = 1 }
    END {
      if (!xAxis) print "facing-x"
      if (!zAxis) print "facing-z-after-a-turn"
      if (!walked) print "walking"
      if (!pickup) print "pickup"
      if (!caught) print "capture"
      if (!newGame) print "new-game"
      if (!respawned) print "prize-placed-after-the-flicker"
    }' "$1"
}

# e2e_demo_change_turn IN OUT: the demo with its first right turn made a left one;
# prints the tick of the first checkpoint after the change, where the game
# must first be seen to differ.
e2e_demo_change_turn() {
  awk -v out="$2" '
    !done && $0 == "down 39" { print "down 37" > out; done = 1; next }
    done && !tick && $1 == "#" && $2 == "checkpoint" { tick = $3 }
    { print > out }
    END { if (!done) exit 1; print tick }' "$1"
}

# The file a recording test records into ($e2e_target, in the data copy) and
# what it held before the program started, to hold the file to afterwards.
e2e_target=$e2e_work/data/demo.txt

# e2e_target_make STATE: the file before the program starts, with nothing
# beside it: none (no file), empty, plain (a text), notes (a version line
# over notes), demo (an older demo, told from a new one by its program line)
# or damaged (a demo header with a size the game has not).
e2e_target_make() {
  rm -f "$e2e_target" "$e2e_target.recording"
  case $1 in
  none) ;;
  empty) : >"$e2e_target" ;;
  plain) printf 'my notes\r\nabout the game\r\n' >"$e2e_target" ;;
  notes) printf '# quibo demo version 1 - my precious notes\nsecret\n' >"$e2e_target" ;;
  demo) sed 's/^# program .*/# program an older recording/' "$e2e_dir/short_demo.txt" >"$e2e_target" ;;
  damaged) sed 's/^# size .*/# size 641x480/' "$e2e_dir/short_demo.txt" >"$e2e_target" ;;
  esac
  if [ -e "$e2e_target" ]; then cp "$e2e_target" "$e2e_work/target-before"; else rm -f "$e2e_work/target-before"; fi
}

# e2e_target_unchanged WHAT: the file is as it was (still missing, if it was).
e2e_target_unchanged() {
  if [ -e "$e2e_work/target-before" ]; then
    cmp -s "$e2e_work/target-before" "$e2e_target" || e2e_fail "$1: the file changed: $(head -c 300 "$e2e_target" 2>&1)"
  else
    [ ! -e "$e2e_target" ] || e2e_fail "$1: a file was made: $(head -c 300 "$e2e_target")"
  fi
}

# e2e_target_verifies WHAT: the file is a demo that verifies, with nothing left beside it.
e2e_target_verifies() {
  [ ! -e "$e2e_target.recording" ] || e2e_fail "$1: the file beside the demo is left"
  timeout "$e2e_program_limit" "$E2E_REPLAY" --data "$E2E_DATA" --verify "$e2e_target" >/dev/null 2>"$e2e_work/verify.log" ||
    e2e_fail "$1: the demo does not verify: $(cat "$e2e_work/verify.log")"
}

# e2e_target_placed PROGRAM: the new recording, its header naming PROGRAM,
# has taken the file's place. e2e_target_begun PROGRAM: it has begun, beside
# the file or in its place.
e2e_target_placed() {
  [ -f "$e2e_target" ] && grep -qxF "# program $1" "$e2e_target"
}

e2e_target_begun() {
  [ -s "$e2e_target.recording" ] || e2e_target_placed "$1"
}

# e2e_names_state DIR [SKIP...]: every name in DIR but the SKIPped ones, one
# line each, sorted: the name, what it is, and for a regular file its md5 and
# mode, for a link where it points.
e2e_names_state() {
  local dir=$1 name skip
  shift
  (cd "$dir" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | sort | while IFS= read -r name; do
    for skip in "$@"; do [ "$name" != "$skip" ] || continue 2; done
    if [ -L "$name" ]; then
      echo "$name link $(readlink "$name")"
    elif [ -f "$name" ]; then
      echo "$name file $(md5sum <"$name" | cut -d ' ' -f 1) $(stat -c %a "$name")"
    else
      echo "$name $(stat -c %F "$name")"
    fi
  done)
}

# e2e_recorded DEMO: what a recording into DEMO holds so far: beside the
# named file until its first checkpoint has put it in the file's place, then there.
e2e_recorded() { cat "$1.recording" 2>/dev/null || cat "$1" 2>/dev/null || true; }

# e2e_verifies DEMO WHAT: the replay tool verifies DEMO on the game's data;
# else the test fails, saying WHAT and what the tool said.
e2e_verifies() {
  timeout "$e2e_program_limit" "$E2E_REPLAY" --data "$E2E_DATA" --verify "$1" >/dev/null 2>"$e2e_work/verify.log" ||
    e2e_fail "$2: $(cat "$e2e_work/verify.log")"
}

# Timed demos: a short demo cut from the bench's (E2E_TIMEDEMO), the same with
# a checkpoint changed, and the result line.

# The result line; its first group is the frame count.
e2e_timedemo_result='^([0-9]+) frames in [0-9]+\.[0-9]{3} s: [0-9]+\.[0-9] frames a second \(slowest [0-9]+\.[0-9] ms, 99th percentile [0-9]+\.[0-9] ms\)$'

# e2e_timedemo_cut TICK OUT: the bench's demo up to its checkpoint of TICK,
# where Esc ends it: a whole demo of TICK ticks.
e2e_timedemo_cut() {
  awk -v tick="$1" '
    { print }
    $1 == "#" && $2 == "checkpoint" && $3 == tick { print "char 27"; found = 1; exit }
    END { exit !found }' "$E2E_TIMEDEMO" >"$2"
}

# e2e_timedemo_change IN TICK OUT: the demo with the hash of its checkpoint
# of TICK changed; prints that checkpoint's line number.
e2e_timedemo_change() {
  awk -v tick="$2" -v out="$3" '
    $1 == "#" && $2 == "checkpoint" && $3 == tick && !found {
      $6 = $6 == "0000000000000000" ? "0000000000000001" : "0000000000000000"
      found = NR
    }
    { print > out }
    END { if (!found) exit 1; print found }' "$1"
}

# e2e_timedemo_frames LINE: the frame count of a result line; fails for any other line.
e2e_timedemo_frames() {
  [[ "$1" =~ $e2e_timedemo_result ]] && echo "${BASH_REMATCH[1]}"
}

# e2e_timedemo_timed LINE TICKS LOG: LINE is a result line of TICKS frames, and
# LOG, which held the line "an earlier run", holds LINE after it.
e2e_timedemo_timed() {
  local frames
  frames=$(e2e_timedemo_frames "$1") || e2e_fail "no result line: $1"
  [ "$frames" = "$2" ] || e2e_fail "$frames frames for a demo of $2 ticks"
  [ "$(cat "$3")" = "$(printf 'an earlier run\n%s' "$1")" ] || e2e_fail "the log holds: $(cat "$3")"
  echo "timed: $1"
}
