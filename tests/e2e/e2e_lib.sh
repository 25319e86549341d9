# The one library of the end-to-end tests, for the Linux and the Windows
# program alike: each test sources it (and it sources its parts: the
# process and its life, windows and keys, pictures, demo text, the Windows
# program's steps) first and then calls e2e_begin. Every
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
source "$e2e_dir/../../tools/demos/demos.sh"
source "$e2e_dir/e2e_process.sh"
source "$e2e_dir/e2e_windows.sh"
source "$e2e_dir/e2e_pictures.sh"
source "$e2e_dir/e2e_demos.sh"
source "$e2e_dir/e2e_wine.sh"
