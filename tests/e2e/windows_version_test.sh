#!/usr/bin/env bash
# The version information of the built .exe, read back the way the file's
# properties read it: the numbers of the project's version, the product's
# name, a description and the copyright line.
source "$(dirname "$0")/wine_common.sh"
: "${QUIBO_VERSION:?}"
start_display 1024x768
stage_data

IFS=. read -r major minor patch tweak <<<"$QUIBO_VERSION"
numbers="$major.${minor:-0}.${patch:-0}.${tweak:-0}"
# Whether the build is a release (its flags) is for the zip's test to say.
(cd "$work/run" && probe version quibo.exe) >"$work/probed" || fail "no version information in quibo.exe"
sed 's/ flags=0x[0-9A-F]* / /' "$work/probed" >"$work/version"
cat >"$work/expected" <<END
fixed signature=0xFEEF04BD file=$numbers product=$numbers os=0x40004 type=1
translation 0409 1200
string ProductName="Quibo"
string FileDescription="Quibo, a first-person 3D arena game"
string FileVersion="$QUIBO_VERSION"
string ProductVersion="$QUIBO_VERSION"
string LegalCopyright="Copyright (C) 2026 the Quibo developers"
string OriginalFilename="quibo.exe"
END
diff -u "$work/expected" "$work/version" || fail "version information differs"
echo PASS
