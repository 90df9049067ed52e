# The Windows pair, sourced by bench/run: ZalConfig.exe's read and write against
# zalctl.exe's on one paced device under Wine, side by side in interleaved rounds, timed by
# the device (zalsim --log-times) from a session's first request to its last. The device is
# the prefix's COM3 (dosdevices/com3 pointing at zalsim's pseudo-terminal, as Windows gives
# an adapter a COM name); ZalConfig.exe's Read and Write are clicked by the UI driver of the
# Windows tests; port_steps_win32 times the steps around an exchange's bytes and a progress
# step. Builds these four of the windows preset first, into <build>/windows (or
# $ZAL_BENCH_WINDOWS_BUILD); ZAL_BENCH_WINDOWS_BIN takes the executables from another
# folder instead (a build without port_steps_win32 gives the pair alone). Without mingw-w64
# or Wine the pair is skipped with the reason.
# Expects what bench/run sets, and program_rounds.

windows_pair_skip() {
  line "1w. the Windows pair: skipped, $*"
  line ""
}

windows_pair() {
  say "bench: 1w. ZalConfig.exe's read and write against zalctl.exe's under Wine"
  local wbuild=${ZAL_BENCH_WINDOWS_BUILD:-$build/windows}
  local wbin=${ZAL_BENCH_WINDOWS_BIN:-$wbuild/bin}
  command -v wine >/dev/null || { windows_pair_skip "Wine is not installed (scripts/setup installs it)"; return 0; }
  if [ -z "${ZAL_BENCH_WINDOWS_BIN:-}" ]; then
    command -v x86_64-w64-mingw32-g++-posix >/dev/null \
      || { windows_pair_skip "no mingw-w64 (scripts/setup installs g++-mingw-w64-x86-64-posix)"; return 0; }
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    { (cd "$top" && cmake --preset windows -B "$wbuild" -DZAL_BUILD_BENCH=ON "${launcher[@]}") \
        && cmake --build "$wbuild" -j"$JOBS" --target ZalConfig zalctl ui_driver port_steps_win32
    } >"$out/windows_build.txt" 2>&1 \
      || { windows_pair_skip "the windows preset did not build (see $out/windows_build.txt)"; return 0; }
  fi
  local exe
  for exe in ZalConfig.exe zalctl.exe ui_driver.exe; do
    [ -f "$wbin/$exe" ] || { windows_pair_skip "$wbin/$exe is missing"; return 0; }
  done
  # A prefix of its own in the bench's build folder, with the Windows tests' settings; no
  # other script uses it, so it needs none of their lock.
  export WINEPREFIX=$build/wineprefix-bench WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    { DISPLAY= wineboot --init && wineserver --wait; } >"$out/windows_prefix.txt" 2>&1 \
      || { windows_pair_skip "Wine could not make its prefix (see $out/windows_prefix.txt)"; return 0; }
  fi

  control windows
  start_xvfb
  export DISPLAY=$xvfb_display
  start_sim windows --pace --log-times --log "$out/windows_device.log"
  devlog=$out/windows_device.log
  segments=$out/windows_segments.txt
  ln -sfn "$SIM_PATH" "$WINEPREFIX/dosdevices/com3"
  local appdata
  appdata=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
  printf '[Com]\r\nComNum=2\r\n' >"$appdata/ZalConfig.INI"  # port index 2: COM3
  local ini_other
  ini_other=$(winepath -w "$out/other.ini" 2>/dev/null)

  # The steps around an exchange's bytes on the port alone, and a progress step.
  if [ -f "$wbin/port_steps_win32.exe" ]; then
    wine "$wbin/port_steps_win32.exe" COM3 50 >"$out/windows_port_steps.txt" 2>&1 \
      || { say "bench: port_steps_win32 failed: $(cat "$out/windows_port_steps.txt")"; exit 1; }
    local f=$out/windows_port_steps.txt
    line "1w. under Wine, per exchange (port_steps_win32, medians): open $(field "$f" open_us) us, line settings and time-outs $(field "$f" settings_us) us, discarding input $(field "$f" discard_us) us, close $(field "$f" close_us) us; a progress step painted $(field "$f" progress_step_us) us"
  fi
  wine "$wbin/ZalConfig.exe" >"$out/windows_program.out" 2>"$out/windows_program.err" &
  local program_pid=$! main
  main=$(wine "$wbin/ui_driver.exe" find "ZAL Configuration Utility" "#32770") \
    || { say "bench: ZalConfig.exe's main dialog did not appear"; exit 1; }

  # A click returns at once; the transfer has ended when the device has its end frame. The
  # program then idles briefly, as between two clicks of a user.
  ends() { grep -c ' FF FF 03' "$devlog" || true; }
  click() {  # ID
    local before i
    before=$(ends)
    wine "$wbin/ui_driver.exe" click "$main" "$1"
    for i in $(seq 1500); do
      [ "$(ends)" -gt "$before" ] && { sleep 0.2; return 0; }
      sleep 0.02
    done
    say "bench: ZalConfig.exe's transfer did not end within 30 s"
    return 1
  }
  local zalctl_exe=("wine" "$wbin/zalctl.exe" -q --port COM3)
  windows_zalctl_side() {
    segment zalctl_read "${zalctl_exe[@]}" read
    segment zalctl_write "${zalctl_exe[@]}" write "$ini_other"
  }
  # Warm-up: Wine's and the program's first transfer.
  click 1014 && click 1000
  local round
  for round in $(seq "$program_rounds"); do
    [ $((round % 2)) -eq 0 ] && windows_zalctl_side
    segment program_read click 1014
    segment program_write click 1000
    [ $((round % 2)) -eq 1 ] && windows_zalctl_side
    # Back to the defaults, untimed, so that zalctl.exe's next write changes all twelve.
    "$bin/zalctl" -q --port "$SIM_PATH" write "$out/config.ini" >/dev/null
  done
  wine "$wbin/ui_driver.exe" close "$main" >/dev/null 2>&1 || true
  wait "$program_pid" 2>/dev/null || true

  # One line per round: ZalConfig.exe's read and write, zalctl.exe's read and its write
  # session (the second of three), in ms.
  session_table "$program_rounds" program_read:1 program_write:1 zalctl_read:1 zalctl_write:2 \
    >"$out/windows_rounds.txt"
  local name pcol zcol p z rmed rmin rmax n
  for name in read write; do
    [ "$name" = read ] && pcol=1 zcol=3 || pcol=2 zcol=4
    read -r p _ _ _ _ _ < <(stats <(awk -v c="$pcol" '{ print $c }' "$out/windows_rounds.txt"))
    read -r z _ _ _ _ _ < <(stats <(awk -v c="$zcol" '{ print $c }' "$out/windows_rounds.txt"))
    read -r rmed _ _ rmin rmax n < <(stats <(awk -v a="$pcol" -v b="$zcol" '{ print $a / $b }' "$out/windows_rounds.txt"))
    line "1w. under Wine, $name, first request to last at the device: ZalConfig.exe $(calc "$p" "%.1f") ms, zalctl.exe $(calc "$z" "%.1f") ms (medians)"
    line "    ZalConfig.exe / zalctl.exe, median of $n interleaved rounds: $(calc "$rmed" "%.3f") (range $(calc "$rmin" "%.3f")-$(calc "$rmax" "%.3f")); goal <= 1.05: $(verdict "$rmed <= 1.05")"
  done
  line ""
  wineserver --kill 2>/dev/null || true
  stop_sims
  stop_xvfb
  unset DISPLAY
}
