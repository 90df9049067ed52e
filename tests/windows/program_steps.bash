# Sourced by the tests that work a program with the UI driver under wine_desktop: the
# driver's steps (fail, drive, expect, with $test_name and $bin set), and for ZalConfig.exe
# the program started and ended and the places of its profiles in the prefix.
#   source program_steps.bash; zal_program_steps NAME BIN_DIR
# NAME prefixes the test's failures; BIN_DIR holds ZalConfig.exe and ui_driver.exe.

zal_program_steps() {
  test_name=$1 bin=$2
  main_caption="ZAL Configuration Utility"
  # The user's roaming folder and the Windows folder as Wine has them, in Unix terms.
  appdata=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
  windir=$(winepath -u "$(wine cmd /c echo %WINDIR% 2>/dev/null | tr -d '\r')" 2>/dev/null)
  [ -d "$appdata" ] && [ -d "$windir" ] || fail "Wine's %APPDATA% ($appdata) or %WINDIR% ($windir) is no folder"
  program=
  trap 'end_program' EXIT
}

fail() { echo "$test_name: $*" >&2; exit 1; }
drive() { wine "$bin/ui_driver.exe" "$@"; }
# drive, and the output must be exactly the lines given after "--".
expect() {
  local args=() wanted got
  while [ "$1" != -- ]; do args+=("$1"); shift; done
  shift
  wanted=$(printf '%s\n' "$@")
  got=$(drive "${args[@]}") || fail "ui_driver ${args[*]} failed"
  [ "$got" = "$wanted" ] || fail "ui_driver ${args[*]} gave \"$got\", not \"$wanted\""
}

# Starts the program (a copy elsewhere when its path is given) and waits for its main
# dialog, whose handle is then in $main.
start_program() {
  local exe=${1:-$bin/ZalConfig.exe}
  wine "$exe" &
  program=$!
  main=$(drive find "$main_caption" "#32770") || fail "the main dialog of $exe did not appear"
}

# Ends the program with Exit and waits until it has gone, so that its profile is saved.
exit_program() {
  drive click "$main" 1
  local status=0
  wait "$program" || status=$?
  program=
  [ "$status" = 0 ] || fail "the program ended with status $status after Exit"
}

end_program() {
  [ -n "${program:-}" ] && kill "$program" 2>/dev/null
  return 0
}

# Opens Communication Setup with its button; its handle is then in $setup.
open_setup() {
  drive click "$main" 1016
  setup=$(drive find "Communication Setup" "#32770") || fail "Communication Setup did not open"
}
