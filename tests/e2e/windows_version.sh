#!/usr/bin/env bash
# The version information of the built .exe, read back the way the file's
# properties read it: the numbers of the project's version, the product's
# name, a description and the copyright line.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine --display 1024x768 --data E2E_VERSION

IFS=. read -r major minor patch tweak <<<"$E2E_VERSION"
numbers="$major.${minor:-0}.${patch:-0}.${tweak:-0}"
# Whether the build is a release (its flags) is for the zip's test to say.
(cd "$e2e_work/data" && e2e_probe version quibo.exe) >"$e2e_work/probed" || e2e_fail "no version information in quibo.exe"
sed 's/ flags=0x[0-9A-F]* / /' "$e2e_work/probed" >"$e2e_work/version"
cat >"$e2e_work/expected" <<END
fixed signature=0xFEEF04BD file=$numbers product=$numbers os=0x40004 type=1
translation 0409 1200
string ProductName="Quibo"
string FileDescription="Quibo, a first-person 3D arena game"
string FileVersion="$E2E_VERSION"
string ProductVersion="$E2E_VERSION"
string LegalCopyright="Copyright (C) 2026 the Quibo developers"
string OriginalFilename="quibo.exe"
END
diff -u "$e2e_work/expected" "$e2e_work/version" || e2e_fail "version information differs"
echo PASS
