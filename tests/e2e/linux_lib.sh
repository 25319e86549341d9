# Shared steps of the Linux program's end-to-end tests, sourced by each test.
# Every test gets its own virtual display, its own copy of the data and a
# time limit on everything it starts.

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

e2e_work=$(mktemp -d)
e2e_xvfb_pid=
e2e_game_pid=

e2e_cleanup() {
    [ -n "$e2e_game_pid" ] && kill "$e2e_game_pid" 2>/dev/null
    [ -n "$e2e_xvfb_pid" ] && kill "$e2e_xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$e2e_work"
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*" >&2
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

# e2e_copy_data SOURCE: the game's assets into the test's own working directory.
e2e_copy_data() {
    mkdir -p "$e2e_work/data"
    cp "$1"/* "$e2e_work/data/"
}

# e2e_start_game PROGRAM: runs it in the data copy; its exit code lands in $e2e_work/rc.
e2e_start_game() {
    (cd "$e2e_work/data" && timeout 60 "$1" >"$e2e_work/game.log" 2>&1; echo $? >"$e2e_work/rc") &
    e2e_game_pid=$!
}

# e2e_wait_window NAME-REGEX: prints the id of the first window so named.
e2e_wait_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# e2e_wait_gone NAME-REGEX: succeeds once no window so named is left.
e2e_wait_gone() {
    for _ in $(seq 100); do
        xdotool search --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# e2e_wait_title ID TEXT: succeeds once the window's title reads TEXT.
e2e_wait_title() {
    for _ in $(seq 200); do
        [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ] && return 0
        sleep 0.05
    done
    echo "title is: $(xdotool getwindowname "$1" 2>/dev/null)" >&2
    return 1
}

# e2e_wait_exit: prints the game's exit code once it has ended.
e2e_wait_exit() {
    for _ in $(seq 200); do
        [ -s "$e2e_work/rc" ] && { cat "$e2e_work/rc"; return 0; }
        sleep 0.1
    done
    echo "still running"
    return 1
}

# e2e_keys ID KEY...: focuses the window and types the keys into it.
e2e_keys() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id" && xdotool key --delay 50 "$@"
}

# e2e_pass_dialog: waits for the setup dialog, presses Enter and prints the game window's id.
e2e_pass_dialog() {
    local dialog game
    dialog=$(e2e_wait_window '^Quibo setup$') || e2e_fail "no setup dialog"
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
    wait_for 30 e2e_error_box_id >/dev/null && e2e_error_box_id
}

# e2e_results_box GAME-ID: presses Space in a full-screen game until its
# results box comes, which is once the player is caught (Space does nothing
# before); prints the box's id.
e2e_results_box() {
    local box
    for _ in $(seq 40); do
        e2e_keys "$1" space || return 1
        for _ in $(seq 5); do
            box=$(xdotool search --name '^Game results$' 2>/dev/null | head -n1)
            [ -n "$box" ] && { echo "$box"; return 0; }
            sleep 0.1
        done
    done
    return 1
}

# e2e_shot ID FILE: the window's picture.
e2e_shot() {
    timeout 20 import -window "$1" "$2" || e2e_fail "no screenshot of $1"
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
