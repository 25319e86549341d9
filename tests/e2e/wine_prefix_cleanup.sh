#!/usr/bin/env bash
# Ends whatever the Windows tests left running in their Wine prefix.
set -euo pipefail
: "${WINEPREFIX:?}"
export WINEPREFIX
timeout 30 wineserver -k 2>/dev/null || true
