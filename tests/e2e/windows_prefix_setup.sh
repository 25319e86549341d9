#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests share, once per run: windows that
# Wine draws itself (so no key is lost and nothing waits for a window
# manager) and crashes that end with an exit code instead of a dialog.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine

timeout 30 wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX" || e2e_fail "cannot make $WINEPREFIX"
# wineboot may open windows of its own: a display of the run's own for them.
e2e_start_display 1024x768

timeout 300 wineboot --init || e2e_fail "wineboot failed"
timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f || e2e_fail "cannot set Managed=N"
timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f ||
  e2e_fail "cannot turn the crash dialog off"
# The registry reaches the disk when the server ends.
timeout 120 wineserver -w || e2e_fail "the Wine server did not end"
grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" || e2e_fail "prefix has no Managed=N"
echo PASS
