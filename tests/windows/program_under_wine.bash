# Sourced by the tests that work ZalConfig.exe under wine_desktop: zalsim on COM3 (the
# prefix's dosdevices/com3 pointing at its pseudo-terminal, as Windows gives an adapter a
# COM name), the profile %APPDATA%\ZalConfig.INI, the program started and its main dialog
# found, the UI driver, and all of it ended when the script ends.
#   source program_under_wine.bash BIN_DIR ZALSIM SCRATCH_DIR
# Then:
#   zal_sim NAME [ZALSIM_ARGS...]  zalsim with $scratch/NAME.log (its frames) and
#                                  $scratch/NAME.state, on COM3; an existing state is kept
#   zal_sim_stop                   ends zalsim (the program must have ended)
#   zal_com3 TARGET                points COM3 at TARGET instead; "" for no COM3 at all
#   zal_profile TEXT               the whole text of %APPDATA%\ZalConfig.INI
#   zal_program_start [ARGS...]    starts ZalConfig.exe under env with the arguments of
#                                  the array zal_program_env (in English, whatever the
#                                  language of the one who runs the tests; a test of
#                                  another language sets its own, from zal_wine_locale);
#                                  $main is its main dialog's handle, found by its caption
#                                  $zal_main_caption (the English one unless a test in
#                                  another language sets it)
#   zal_program_wait               waits until it has ended; its exit status
#   drive ARGS...                  the UI driver (ui_driver.exe)
#   expect ARGS... -- LINES...     drive, whose output must be exactly LINES
#   fail TEXT                      the test fails with TEXT
# wine_desktop has set WINEPREFIX and DISPLAY. Every wait ends after zal_wait_seconds. A test
# that fails, by `fail` or by a command that fails, ends with what it saw on standard error:
# the command, the windows on the display with their frames, a screenshot of it, the
# program's and zalsim's error output and the frames zalsim logged.

source "$(dirname "${BASH_SOURCE[0]}")/wine_prefix.bash"
zal_bin=$1 zal_zalsim=$2 scratch=$3
zal_test_name=$(basename "$0")
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "$zal_test_name: $*" >&2
  zal_failure_said=1
  exit 1
}
zal_failure_said=
zal_failed_command=
set -E
# Notes the command that failed and where, innermost first, for the report at the end.
zal_note_failure() {
  local i where=
  for ((i = 1; i < ${#BASH_SOURCE[@]}; i++)); do
    where+="${where:+, called from }$(basename "${BASH_SOURCE[i]}") line ${BASH_LINENO[i - 1]}"
  done
  zal_failed_command="$2 (status $1) in $where"
}
trap 'zal_note_failure $? "$BASH_COMMAND"' ERR

zal_report_failure() {
  local status=$1 shot=$scratch/failure.png f
  {
    [ -n "$zal_failure_said" ] || echo "$zal_test_name: failed with status $status: ${zal_failed_command:-no command failed that said so}"
    zal_describe_display "$zal_test_name" "$zal_bin/ui_driver.exe" "$shot"
    for f in "$scratch"/*err "$scratch"/*.out; do
      [ -s "$f" ] || continue
      echo "$zal_test_name: $f ends:"
      tail -n 15 "$f" | sed 's/^/  /'
    done
    for f in "$scratch"/*.log; do
      [ -f "$f" ] || continue
      echo "$zal_test_name: $f, the frames zalsim received ($(wc -l <"$f")), the last ones:"
      tail -n 5 "$f" | sed 's/^/  /'
    done
  } >&2
}
drive() { wine "$zal_bin/ui_driver.exe" "$@"; }
expect() {
  local args=() wanted got
  while [ "$1" != -- ]; do args+=("$1"); shift; done
  shift
  wanted=$(printf '%s\n' "$@")
  got=$(drive "${args[@]}") || fail "ui_driver ${args[*]} failed"
  [ "$got" = "$wanted" ] || fail "ui_driver ${args[*]} gave \"$got\", not \"$wanted\""
}

zal_sim_pid=
zal_program_pid=
zal_com3_link=$WINEPREFIX/dosdevices/com3

# The Wine server outlives a program by a few seconds; a hang-up of the line behind COM3
# in that time makes it dump all its objects on its standard error. It is ended before
# zalsim, and a new one keeps its output in the prefix's server log.
zal_wineserver_restart() {
  wineserver --kill 2>/dev/null || true
  wineserver --wait 2>/dev/null || true
  wineserver --persistent=5 >>"$WINEPREFIX.wineserver.log" 2>&1 || true
}

zal_sim_stop() {
  if [ -n "$zal_sim_pid" ]; then
    zal_wineserver_restart
    kill "$zal_sim_pid" 2>/dev/null || true
    wait "$zal_sim_pid" 2>/dev/null || true
  fi
  zal_sim_pid=
}

zal_com3() {
  rm -f "$zal_com3_link"
  [ -z "$1" ] || ln -s "$1" "$zal_com3_link"
}

zal_sim() {
  local name=$1 pty=
  shift
  zal_sim_stop
  : >"$scratch/$name.out"
  "$zal_zalsim" --log "$scratch/$name.log" --state "$scratch/$name.state" "$@" \
    >"$scratch/$name.out" 2>"$scratch/$name.sim-err" &
  zal_sim_pid=$!
  zal_wait_until test -s "$scratch/$name.out" || true
  pty=$(head -n 1 "$scratch/$name.out")
  [ -n "$pty" ] || fail "zalsim printed no device within $zal_wait_seconds s: $(cat "$scratch/$name.sim-err")"
  zal_com3 "$pty"
}

# %APPDATA% as the prefix's user has it, found once.
zal_appdata=
zal_profile() {
  if [ -z "$zal_appdata" ]; then
    local windows
    windows=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
    zal_appdata=$(winepath -u "$windows" 2>/dev/null)
    [ -d "$zal_appdata" ] || fail "no %APPDATA% folder in the prefix: \"$windows\" is \"$zal_appdata\""
  fi
  printf '%s' "$1" >"$zal_appdata/ZalConfig.INI"
}

zal_main_caption="ZAL Configuration Utility"
zal_wine_locale C.UTF-8 ""
zal_program_env=("${zal_locale_env[@]}")
zal_program_start() {
  env "${zal_program_env[@]}" wine "$zal_bin/ZalConfig.exe" "$@" >"$scratch/program.out" 2>"$scratch/program.err" &
  zal_program_pid=$!
  main=$(drive find "$zal_main_caption" "#32770") \
    || fail "the main dialog did not appear: $(cat "$scratch/program.err")"
}

zal_program_wait() {
  local status=0
  [ -n "$zal_program_pid" ] || return 0
  zal_program_ended() { ! kill -0 "$zal_program_pid" 2>/dev/null; }
  zal_wait_until zal_program_ended || fail "the program is still running $zal_wait_seconds s later"
  wait "$zal_program_pid" || status=$?
  zal_program_pid=
  return $status
}

zal_program_finish() {
  local status=$?
  [ "$status" = 0 ] || [ "$status" = 77 ] || zal_report_failure "$status"
  if [ -n "$zal_program_pid" ]; then
    [ -n "${main:-}" ] && drive --timeout 0 close "$main" >/dev/null 2>&1
    kill "$zal_program_pid" 2>/dev/null || true
  fi
  zal_sim_stop
  rm -f "$zal_com3_link"
}
trap zal_program_finish EXIT
