# The end-to-end tests' pictures: screenshots, their brightness, the pixels
# two pictures differ in, and the light commands seen on the robots. Part of
# e2e_lib.sh, which the tests source.

# e2e_shot ID FILE: the window's picture.
e2e_shot() {
  timeout "$e2e_limit" import -window "$1" "$2" || e2e_fail "no screenshot of $1"
}

# e2e_mean FILE [GEOMETRY]: mean brightness (0 to 1) of the picture or a region of it.
e2e_mean() {
  if [ -n "${2:-}" ]; then
    convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:mean]' info:
  else
    convert "$1" -colorspace gray -format '%[fx:mean]' info:
  fi
}

# e2e_differ A B: how many pixels differ between two pictures of one size
# (compare's exit code says only whether any do).
e2e_differ() {
  { compare -metric AE "$1" "$2" null: 2>&1 || true; } | awk '{ print $1 }'
}

# e2e_light_test SHOT MIN RATIO DELAY [HINT]: the light commands seen on the lit
# robots, walking back (Down held) so that the hunting robot stays in front:
# after "-" typed (by the caller) it is nearly black, more than MIN
# near-black pixels in the picture that the command SHOT FILE takes, which
# nothing unlit in the arena is; eleven "+" (DELAY ms apart) then leave fewer
# than one RATIO-th of them.
e2e_light_test() {
  local shoot=$1 min=$2 ratio=$3 dark= bright= ok=0
  near_black() { convert "$1" -colorspace gray -threshold 8% -negate -format '%[fx:round(mean*w*h)]' info:; }
  darkened() {
    "$shoot" "$e2e_work/dark.png" && dark=$(near_black "$e2e_work/dark.png") &&
      awk -v d="$dark" -v min="$min" 'BEGIN { exit !(d > min) }'
  }
  brightened() {
    "$shoot" "$e2e_work/bright.png" && bright=$(near_black "$e2e_work/bright.png") &&
      awk -v d="$dark" -v b="$bright" -v min="$min" -v r="$ratio" 'BEGIN { exit !(d > min && b * r < d) }'
  }
  xdotool keydown Down
  e2e_wait darkened || { xdotool keyup Down; e2e_fail "no dark robot came into view ($dark near-black pixels)${5:+: $5}"; }
  xdotool key --delay "$4" plus plus plus plus plus plus plus plus plus plus plus
  e2e_wait brightened || ok=$?
  xdotool keyup Down
  echo "near-black pixels: $dark dark, $bright bright"
  [ "$ok" = 0 ] || e2e_fail "\"+\" did not brighten the robots ($dark near-black pixels dark, $bright bright)"
}

