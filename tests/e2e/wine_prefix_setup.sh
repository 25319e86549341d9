#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests share, once per run: windows that
# Wine draws itself (so no key is lost and nothing waits for a window
# manager) and crashes that end with an exit code instead of a dialog.
set -euo pipefail
: "${WINEPREFIX:?}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

timeout 30 wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"

display=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display" 2>/dev/null &
xvfb_pid=$!
trap 'timeout 30 wineserver -k 2>/dev/null || true; kill $xvfb_pid 2>/dev/null || true; rm -f "$display"' EXIT
for _ in $(seq 300); do
  [ -s "$display" ] && break
  sleep 0.1
done
[ -s "$display" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$display")"

timeout 300 wineboot --init
timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
# The registry reaches the disk when the server ends.
timeout 120 wineserver -w
grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" || { echo "FAIL: prefix has no Managed=N" >&2; exit 1; }
