#!/usr/bin/env bash
# Ends whatever the Windows tests left running in their Wine prefix (the
# library's end does: e2e_begin --wine).
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine
echo PASS
