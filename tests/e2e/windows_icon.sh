#!/usr/bin/env bash
# The program's icon as Windows reads it, from the .ico and from the .exe's
# resources: images of 16, 32, 48 and 256 pixels at 256 colours, the largest a
# PNG, and the .exe's images byte for byte those of the .ico.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin E2E_EXE E2E_ICO
want='16x16 32x32 48x48 256x256'

# sizes ICO: the sizes icotool lists, in order.
sizes() {
  icotool -l "$1" | sed -E 's/.*--width=([0-9]+) --height=([0-9]+).*/\1x\2/' | paste -sd ' '
}
# image ICO N: the stored bytes of image N (from 1), as its directory entry places them.
image() {
  local entry=$((6 + 16 * ($2 - 1)))
  local bytes offset
  bytes=$(od -An -tu4 -j$((entry + 8)) -N4 "$1" | tr -d ' ')
  offset=$(od -An -tu4 -j$((entry + 12)) -N4 "$1" | tr -d ' ')
  # One reader: a pipe into head -c ends its writer early, and under pipefail
  # that broken pipe failed the test now and then.
  dd if="$1" iflag=skip_bytes,count_bytes skip="$offset" count="$bytes" bs=64K status=none
}

got=$(sizes "$E2E_ICO")
echo ".ico: $got"
[ "$got" = "$want" ] || e2e_fail "the .ico holds $got, not $want"

wrestool -x --type=14 --name=101 -o "$e2e_work/group.ico" "$E2E_EXE" || e2e_fail "no icon group 101 in the .exe"
got=$(sizes "$e2e_work/group.ico")
echo ".exe: $got"
[ "$got" = "$want" ] || e2e_fail "the .exe's icon holds $got, not $want"

for n in 1 2 3 4; do
  image "$E2E_ICO" "$n" >"$e2e_work/ico.$n" || e2e_fail "cannot read image $n of the .ico"
  [ -s "$e2e_work/ico.$n" ] || e2e_fail "image $n of the .ico is empty"
  # The group's images are icon resources 1 to 4, in the .ico's order.
  wrestool -x --raw --type=3 --name="$n" -o "$e2e_work/exe.$n" "$E2E_EXE" || e2e_fail "no icon resource $n in the .exe"
  cmp -s "$e2e_work/ico.$n" "$e2e_work/exe.$n" || e2e_fail "icon resource $n of the .exe is not image $n of the .ico"
  header=$(head -c 8 "$e2e_work/ico.$n" | od -An -tx1 | tr -d ' \n')
  if [ "$n" = 4 ]; then
    [ "$header" = 89504e470d0a1a0a ] || e2e_fail "the 256 pixel image is not a PNG: $header"
  else
    [ "${header:0:8}" = 28000000 ] || e2e_fail "image $n is not a bitmap: $header"
  fi
done
echo PASS
