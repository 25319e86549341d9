# Shared steps of the Linux program's end-to-end tests, sourced by each test.
# Every test gets its own virtual display, its own copy of the data and a
# time limit on everything it starts; the waits and their limits are
# xvfb.sh's. A failure is e2e_fail's: the FAIL line, then what the game
# wrote, its exit code (or its stacks while it runs) and the windows on the display.

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

e2e_work=$(mktemp -d)
# The settings the program keeps between runs stay with the test.
export XDG_CONFIG_HOME="$e2e_work/config"
e2e_xvfb_pid=
e2e_game_pid=
e2e_wm_pid=

e2e_cleanup() {
    [ -n "$e2e_game_pid" ] && kill "$e2e_game_pid" 2>/dev/null
    [ -n "$e2e_wm_pid" ] && kill "$e2e_wm_pid" 2>/dev/null
    [ -n "$e2e_xvfb_pid" ] && kill "$e2e_xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$e2e_work"
}
trap e2e_cleanup EXIT

# e2e_fail TEXT: the test fails, saying why. Called in a command
# substitution too: the report comes once, with the first FAIL.
e2e_fail() {
    echo "FAIL: $*" >&2
    if mkdir "$e2e_work/reported" 2>/dev/null; then
        e2e_report "$e2e_work/game.log" "$e2e_work/rc" "$e2e_game_pid"
        # What the window manager said, if one ran: its trouble is not ours to hide.
        [ -n "$e2e_wm_pid" ] && [ -s "$e2e_work/wm.log" ] && sed 's/^/openbox: /' "$e2e_work/wm.log" | tail -n 20 >&2
    fi
    exit 1
}

# e2e_start_display WIDTHxHEIGHT [XVFB-OPTION...]: a fresh Xvfb on a display number it picks itself.
e2e_start_display() {
    local size=$1
    shift
    xvfb_start "$size" "$e2e_work" "$@" || e2e_fail "Xvfb did not start"
    e2e_xvfb_pid=$xvfb_pid
}

# e2e_stop_display: ends the test's Xvfb, so that another can take its place.
e2e_stop_display() {
    kill "$e2e_xvfb_pid" 2>/dev/null
    wait "$e2e_xvfb_pid" 2>/dev/null
    e2e_xvfb_pid=
}

# e2e_start_wm: openbox on the display, with its packaged settings (its
# files go to the test's own directory), once it has finished starting. It
# owns the screen, and says so on the root window, before it has finished:
# a window mapped in between is never managed, and stays unmapped.
e2e_start_wm() {
    mkdir -p "$e2e_work/wm" || e2e_fail "no directory for the window manager"
    XDG_CONFIG_HOME="$e2e_work/wm" XDG_CACHE_HOME="$e2e_work/wm" XDG_DATA_HOME="$e2e_work/wm" \
        timeout "$e2e_program_limit" openbox --sm-disable --startup "touch '$e2e_work/wm/started'" >"$e2e_work/wm.log" 2>&1 &
    e2e_wm_pid=$!
    e2e_wait test -e "$e2e_work/wm/started" || e2e_fail "openbox did not start"
}

# e2e_outer_geometry ID: "X,Y WIDTHxHEIGHT" of the window with the frame the
# window manager draws around it (none without one).
e2e_outer_geometry() {
    local at size x y w h left=0 right=0 top=0 bottom=0 frame
    read -r at size <<<"$(window_geometry "$1")"
    x=${at%,*} y=${at#*,} w=${size%x*} h=${size#*x}
    frame=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p')
    [ -n "$frame" ] && IFS=', ' read -r left right top bottom <<<"$frame"
    echo "$((x - left)),$((y - top)) $((w + left + right))x$((h + top + bottom))"
}

# e2e_wait_outer_geometry ID "X,Y WIDTHxHEIGHT": waits until the framed window
# stands there at that size; on failure says where it is.
e2e_wait_outer_geometry() {
    local at
    outer_is() { at=$(e2e_outer_geometry "$1"); [ "$at" = "$2" ]; }
    e2e_wait outer_is "$1" "$2" && return 0
    echo "window $1 with its frame at $at, not $2" >&2
    return 1
}

# e2e_copy_data SOURCE: the game's assets into the test's own working directory.
e2e_copy_data() {
    mkdir -p "$e2e_work/data"
    cp "$1"/* "$e2e_work/data/"
}

# e2e_start_game_in DIR PROGRAM [ARG...]: runs it in DIR, in the background,
# under the program limit; its exit code lands in $e2e_work/rc, its stdout and
# stderr in $e2e_work/game.log, where e2e_wait_exit and e2e_fail find them.
e2e_start_game_in() {
    local dir=$1
    shift
    rm -f "$e2e_work/rc"
    (cd "$dir" && timeout "$e2e_program_limit" "$@" >"$e2e_work/game.log" 2>&1; echo $? >"$e2e_work/rc") &
    e2e_game_pid=$!
}

# e2e_start_game PROGRAM [ARG...]: the same in the data copy.
e2e_start_game() {
    e2e_start_game_in "$e2e_work/data" "$@"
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
    [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ]
}

e2e_wait_title() {
    e2e_wait e2e_title_is "$1" "$2" && return 0
    echo "title is: $(xdotool getwindowname "$1" 2>/dev/null)" >&2
    return 1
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

# e2e_keys ID KEY...: focuses the window and types the keys into it.
e2e_keys() {
    local id=$1
    shift
    timeout "$e2e_limit" xdotool windowfocus --sync "$id" && xdotool key --delay 50 "$@"
}

# e2e_pass_dialog: waits for the setup dialog, presses Enter and prints the game window's id.
e2e_pass_dialog() {
    local dialog game
    dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no setup dialog"
    e2e_keys "$dialog" Return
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
        settled_shot "$dialog" "$e2e_work/dialog.png" || return 1
        mark=$(e2e_mean "$e2e_work/dialog.png" 6x6+172+140)
        awk -v m="$mark" 'BEGIN { exit !(m < 0.6) }'
    }
    click_checks() {
        box_checked && return 0
        xdotool mousemove --window "$dialog" 175 143 click 1
        wait_for 3 box_checked
    }
    e2e_wait click_checks || e2e_fail "full-screen box not checked ($mark)"
    e2e_keys "$dialog" Return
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

# e2e_dialog_marks SHOT: how dark the marks of the five sizes and the two
# boxes are in a picture of the setup dialog, one figure each (0 to 1); a
# checked radio or box has a dark mark in it.
e2e_dialog_marks() {
    local y
    local place
    for place in 35+78 35+99 35+122 35+146 35+168 172+114 172+140; do
        echo "$(e2e_mean "$1" "6x6+$place")"
    done
}

# e2e_dialog_shows DIALOG-ID CHECKED: succeeds once the dialog's painted
# picture has exactly the controls of CHECKED checked: seven digits, the five
# sizes then bilinear and full screen, 1 for checked.
e2e_dialog_shows() {
    local shot="$e2e_work/dialog_marks.png" marks
    settled_shot "$1" "$shot" || return 1
    marks=$(e2e_dialog_marks "$shot" | tr '\n' ' ')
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
    space_boxes() { e2e_keys "$1" space && wait_for 1 boxed; }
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

# e2e_differ A B: how many pixels differ between two pictures of one size.
e2e_differ() {
    compare -metric AE "$1" "$2" null: 2>&1 | awk '{ print $1 }'
}
