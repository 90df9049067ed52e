# Sourced after program_under_wine.bash by the tests of ZalConfig.exe's parts that need no
# device: the program ended with Exit, Communication Setup opened, the About box, and the
# prefix's folders in Unix terms.
#   exit_program          Exit in the main dialog; the program must end with status 0
#   open_setup            Communication Setup by its button; $setup is its handle, found by
#                         its caption $setup_caption
#   open_about            About from the system menu; $about is its handle, found by its
#                         caption $about_caption
#   close_setup BUTTON    OK (1) or Cancel (2), and waits until it has gone
#   zal_folder VARIABLE   %VARIABLE% of the prefix's user as a Unix path (APPDATA, WINDIR)
#   expect_centred WHAT WINDOW [OVER]   WINDOW's frame centred on OVER's frame (within a
#                         pixel), or on its monitor's work area without OVER

main_caption=$zal_main_caption setup_caption="Communication Setup" about_caption="About ZalConfig"

exit_program() {
  drive click "$main" 1
  local status=0
  zal_program_wait || status=$?
  [ "$status" = 0 ] || fail "the program ended with status $status after Exit"
}

open_setup() {
  drive click "$main" 1016
  setup=$(drive find "$setup_caption" "#32770") || fail "Communication Setup did not open"
}

close_setup() {
  drive click "$setup" "$1"
  drive wait-gone "$setup"
}

open_about() {
  drive system-command "$main" 16
  about=$(drive find "$about_caption" "#32770") || fail "the About box did not appear"
}

# The centre of "left top right bottom ..." as "x y".
zal_centre() { read -r l t r b _ <<<"$1"; echo "$(((l + r) / 2)) $(((t + b) / 2))"; }

expect_centred() {
  local what=$1 window=$2 over=${3:-} frame around on="the main dialog's frame"
  frame=$(drive rect "$window") || fail "no frame for $what"
  if [ -n "$over" ]; then
    around=$(drive rect "$over")
  else
    around=$(drive work-area "$window")
    on="the work area"
  fi
  read -r x y <<<"$(zal_centre "$frame")"
  read -r cx cy <<<"$(zal_centre "$around")"
  [ $((x - cx)) -ge -1 ] && [ $((x - cx)) -le 1 ] && [ $((y - cy)) -ge -1 ] && [ $((y - cy)) -le 1 ] \
    || fail "$what's frame ($frame) is not centred on $on ($around)"
}

zal_folder() {
  local windows unix
  windows=$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')
  unix=$(winepath -u "$windows" 2>/dev/null)
  [ -d "$unix" ] || fail "%$1% of the prefix, \"$windows\", is no folder (\"$unix\")"
  printf '%s\n' "$unix"
}
