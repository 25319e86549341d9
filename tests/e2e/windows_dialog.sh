#!/usr/bin/env bash
# The setup dialog as compiled and as shown, Esc ignored, Enter starting the
# game in its centred window, and the title following the score.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --wine --display 1024x768 --data

# The template in the .exe, exactly as the program declares it.
e2e_probe template "$e2e_work/data/quibo.exe" >"$e2e_work/template"
cat >"$e2e_work/expected" <<'END'
dialog style=0x90C800C0 exstyle=0x00000000 items=11 at=117,10 size=276x178 menu="" class="" caption="Quibo setup" font=8,"Helv"
item id=2000 class=BUTTON style=0x50000009 exstyle=0x00000000 at=21,46 size=78x10 text="320 x 240"
item id=2001 class=BUTTON style=0x50000009 exstyle=0x00000000 at=21,59 size=70x10 text="400 x 300"
item id=2002 class=BUTTON style=0x50000009 exstyle=0x00000000 at=21,73 size=78x10 text="640 x 480"
item id=2003 class=BUTTON style=0x50000009 exstyle=0x00000000 at=21,88 size=73x10 text="800 x 600"
item id=2004 class=BUTTON style=0x50000009 exstyle=0x00000000 at=21,101 size=75x10 text="1024 x 768 ..."
item id=2010 class=BUTTON style=0x50010003 exstyle=0x00000000 at=112,68 size=125x10 text="Use bilinear texture filtering"
item id=101 class=BUTTON style=0x50000007 exstyle=0x00000000 at=16,35 size=242x84 text="Resolution"
item id=102 class=BUTTON style=0x50000007 exstyle=0x00000000 at=103,49 size=146x60 text="OpenGL setup"
item id=1 class=BUTTON style=0x50010000 exstyle=0x00000000 at=116,155 size=40x14 text="Start"
item id=105 class=STATIC style=0x50020000 exstyle=0x00000000 at=118,16 size=49x11 text="Q U I B O !"
item id=2011 class=BUTTON style=0x50010003 exstyle=0x00000000 at=112,84 size=101x10 text="Switch to Fullscreen"
icon id=101 size=16x16 colours=0 bits=8
icon id=101 size=32x32 colours=0 bits=8
icon id=101 size=48x48 colours=0 bits=8
icon id=101 size=256x256 colours=0 bits=8
END
diff -u "$e2e_work/expected" "$e2e_work/template" || e2e_fail "dialog or icon resource differs"

e2e_wine_start
e2e_wine_window "Quibo setup" >/dev/null
e2e_probe controls "Quibo setup" >"$e2e_work/controls"
cat "$e2e_work/controls"
# Creation order, texts, and the defaults: 640 x 480, bilinear on, windowed.
[ "$(grep -o '^control id=[0-9]*' "$e2e_work/controls" | tr '\n' ' ')" = \
  "control id=2000 control id=2001 control id=2002 control id=2003 control id=2004 control id=2010 control id=101 control id=102 control id=1 control id=105 control id=2011 " ] \
  || e2e_fail "controls not in order"
checked() { e2e_field "$(grep "^control id=$1 " "$e2e_work/controls")" checked; }
[ "$(checked 2000)$(checked 2001)$(checked 2002)$(checked 2003)$(checked 2004)" = 00100 ] || e2e_fail "size buttons"
[ "$(checked 2010)" = 1 ] || e2e_fail "bilinear not checked"
[ "$(checked 2011)" = 0 ] || e2e_fail "full screen checked"
grep -q '^control id=1 class=Button .*text="Start"' "$e2e_work/controls" || e2e_fail "no Start button"

# Esc is IDCANCEL, which the dialog ignores. The dialog handles input in
# order, so once a click after Esc has checked 320 x 240 it has handled Esc;
# a click on 640 x 480 then puts the default back.
xdotool key Escape
e2e_wine_click 2000
e2e_wine_wait_checked 2000 || { [ ! -s "$e2e_work/rc" ] || e2e_fail "Esc ended the program"; e2e_fail "320 x 240 not checked by a click"; }
[ ! -s "$e2e_work/rc" ] || e2e_fail "Esc ended the program"
e2e_wine_window "Quibo setup" >/dev/null
e2e_wine_click 2002
e2e_wine_wait_checked 2002 || e2e_fail "640 x 480 not checked again by a click"

# The e2e_probe sees every title the window takes from its creation on.
e2e_wine_watch_titles "Quibo !" 3 "$e2e_work/titles"
e2e_wine_pass_dialog
window=$(e2e_wine_window "Quibo! You 0 : Robots 1 !")
e2e_wine_titles_seen "$e2e_work/titles"
printf 'title "%s"\n' "Quibo !" "Quibo! You 0 : Robots 0 !" "Quibo! You 0 : Robots 1 !" >"$e2e_work/titles_expected"
diff -u "$e2e_work/titles_expected" "$e2e_work/titles" || e2e_fail "titles"
[ "$(xdotool getwindowname "$window")" = "Quibo! You 0 : Robots 1 !" ] || e2e_fail "X title"

# 640 x 480 centred on 1024 x 768; caption and system menu only, own DC.
info=$(e2e_probe window "Quibo !")
echo "$info"
[ "$(e2e_field "$info" at)" = 192,144 ] || e2e_fail "window not centred"
[ "$(e2e_field "$info" size)" = 640x480 ] || e2e_fail "window size"
[ "$(e2e_field "$info" classstyle)" = 0x00000020 ] || e2e_fail "class style"
style=$(e2e_field "$info" style)
(( (style & 0x80000000) == 0 )) || e2e_fail "windowed window is a pop-up"
(( (style & 0x00C80000) == 0x00C80000 )) || e2e_fail "no caption and system menu"
(( (style & 0x00070000) == 0 )) || e2e_fail "sizing border or minimise/maximise box"

e2e_wine_quit
[ "$e2e_game_rc" = 0 ] || e2e_fail "exit code $e2e_game_rc after Esc"
echo PASS
