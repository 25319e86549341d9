# The end-to-end tests' processes and their life: the test's directory, its
# display and window manager, the programs it starts under the program limit,
# their exit codes, the report of a failure and the cleanup at the test's end,
# which ends every program the test started before the display they are on.
# Part of e2e_lib.sh, which the tests source.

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

# The cleanup is the shell's that set it (e2e_own_end). A child it has just
# forked (a program on its way to start, the shell of a command
# substitution) still holds these traps until it drops them; a TERM that
# reaches it then, such as a helper window's end, would run them there, and
# the child's end would take the directory, the window manager and the
# display away from under the test that still runs.
e2e_cleanup() {
  local rc=$?
  [ "$BASHPID" = "$e2e_owner" ] || return 0
  if [ "$rc" != 0 ] && [ ! -e "$e2e_work/reported" ]; then
    echo "FAIL: exit code $rc after a command that failed (${e2e_failed_command:-unknown})" >&2
    e2e_tell
  fi
  if [ -n "$e2e_undo" ]; then $e2e_undo || true; fi
  # Every program may still run after a failure: each is ended while its
  # display is there, then the display (a game whose display goes away
  # might play on).
  if [ -n "$e2e_wine" ]; then timeout 20 wineserver -k 2>/dev/null || true; fi
  e2e_end_programs
  if [ -n "$e2e_wm_pid" ]; then kill "$e2e_wm_pid" 2>/dev/null || true; fi
  if [ -n "$e2e_xvfb_pid" ]; then kill "$e2e_xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$e2e_work"
}

# e2e_programs PID...: the processes below these, the display's and the
# window manager's left out, each after its parent.
e2e_programs() {
  local pid child
  for pid in "$@"; do
    for child in $(pgrep -P "$pid" 2>/dev/null || true); do
      [ "$child" = "${e2e_xvfb_pid:-}" ] || [ "$child" = "${e2e_wm_pid:-}" ] || { echo "$child"; e2e_programs "$child"; }
    done
  done
}

# e2e_end_programs: ends every program this shell (the test, or a worker of
# it in a subshell of its own) started and still runs (the game, a second
# recorder, a helper), with their shells and time limits: asked to end
# first, killed if they have not within a few seconds.
e2e_end_programs() {
  local pids left me=$BASHPID
  pids=$(e2e_programs "$me")
  [ -n "$pids" ] || return 0
  # shellcheck disable=SC2086
  kill $pids 2>/dev/null || true
  # shellcheck disable=SC2086
  e2e_wait_for 10 e2e_ended $pids && return 0
  left=$(e2e_programs "$me")
  # shellcheck disable=SC2086
  [ -z "$left" ] || kill -KILL $pids $left 2>/dev/null || true
}
# e2e_ended PID...: none of them runs any more (a zombie has ended).
e2e_ended() {
  local pid
  for pid in "$@"; do
    [ -d "/proc/$pid" ] && [ "$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)" != Z ] && return 1
  done
  return 0
}

# e2e_end PID...: ends programs this shell started in the background (a
# watcher, a helper window): asked to end, killed if they have not within a
# few seconds. One still starting holds the test's traps until it runs its
# program, and may drop the TERM with them: its program would then run on.
e2e_end() {
  kill "$@" 2>/dev/null || true
  e2e_wait_for 10 e2e_ended "$@" || kill -KILL "$@" 2>/dev/null || true
  wait "$@" 2>/dev/null || true
}

# e2e_own_end: this shell's end (the test's, or a worker's in a subshell of
# its own, with an e2e_work of its own) runs e2e_cleanup; a child's does not.
e2e_own_end() {
  e2e_owner=$BASHPID
  trap e2e_cleanup EXIT
}
e2e_own_end
# A test ended from outside (ctest's time limit, ^C) ends its programs too.
trap 'exit 143' TERM
trap 'exit 130' INT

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
