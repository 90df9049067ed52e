# The helpers of bench/run, sourced by it: messages and the summary, the simulators and
# the X server (stopped when the script ends), statistics, the machine's control figure,
# and the program's paced device with the timing of each transfer from the device's log.
# Expects top, build, out, bin and latency_bytes to be set.

say() { printf '%s\n' "$*" >&2; }
# line TEXT: printed and kept in the summary.
line() { printf '%s\n' "$*" | tee -a "$summary"; }

# ---------------------------------------------------------------------------------------
# What the benchmarks need beyond the project's own set-up.
install_bench_packages() {
  "$top/scripts/setup"
  local bench_packages=(hyperfine time libbenchmark-dev jq strace xvfb valgrind) missing=() p sudo=()
  for p in "${bench_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    say "bench: installing ${missing[*]}"
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# fresh_out: an empty results folder and summary. Every file of a run is made in it from
# nothing, so the files that the measurements append to start empty.
fresh_out() {
  rm -rf "$out"
  mkdir -p "$out"
  summary=$out/summary.txt
  : >"$summary"
}

# keep_summary SUFFIX: a copy of the summary beside the earlier ones, for the spread from
# one run to the next.
keep_summary() {
  mkdir -p "$build/bench-history"
  cp "$summary" "$build/bench-history/summary-$(date -u +%Y%m%dT%H%M%SZ)$1.txt"
}

# ---------------------------------------------------------------------------------------
# Simulators, stopped by their process ids when the script ends.
sims=()
stop_sims() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${sims[@]}"; do wait "$pid" 2>/dev/null || true; done
  sims=()
}
# An X server of its own for ZalConfig's windows (xvfb comes with scripts/setup), stopped
# by its process id; start_xvfb sets xvfb_display.
xvfb_pid=
start_xvfb() {
  : >"$out/xvfb.display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/xvfb.display" 2>"$out/xvfb.err" &
  xvfb_pid=$!
  local i
  for i in $(seq 100); do
    [ -s "$out/xvfb.display" ] && { xvfb_display=:$(head -n 1 "$out/xvfb.display"); return 0; }
    sleep 0.05
  done
  say "bench: Xvfb did not start (see $out/xvfb.err)"
  exit 1
}
stop_xvfb() {
  [ -n "$xvfb_pid" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}
trap 'stop_sims; stop_xvfb' EXIT

# start_sim NAME ARGS...: starts zalsim, waits for the path it prints; sets SIM_PATH.
start_sim() {
  local name=$1
  shift
  "$bin/zalsim" -q "$@" >"$out/sim-$name.out" 2>"$out/sim-$name.err" &
  sims+=($!)
  local i
  for i in $(seq 100); do
    SIM_PATH=$(head -n 1 "$out/sim-$name.out" 2>/dev/null || true)
    [ -n "$SIM_PATH" ] && return 0
    sleep 0.05
  done
  say "bench: zalsim $name printed no path"
  exit 1
}

# ---------------------------------------------------------------------------------------
# Statistics, in jq: a list of numbers to its median, quartiles and range.
jq_stats='def stats: sort as $s | ($s | length) as $n
  | {n: $n, median: (if $n % 2 == 1 then $s[($n - 1) / 2] else ($s[$n / 2 - 1] + $s[$n / 2]) / 2 end),
     p25: $s[(($n - 1) * 0.25) | floor], p75: $s[(($n - 1) * 0.75) | ceil],
     min: $s[0], max: $s[$n - 1]};'
# stats FILE...: one number per line in, "median p25 p75 min max n" out.
stats() {
  cat "$@" | jq -s -r "$jq_stats"' stats | "\(.median) \(.p25) \(.p75) \(.min) \(.max) \(.n)"'
}
# hf_times JSON INDEX: the run times of command INDEX of a hyperfine export, one a line.
hf_times() { jq -r ".results[$2].times[]" "$1"; }
# hf_ratio JSON A B: the median time of command A of a hyperfine export over command B's.
hf_ratio() {
  jq -r "$jq_stats"' [.results[] | [.times[]] | stats | .median] | .['"$2"'] / .['"$3"']' "$1"
}
# column FILE C: column C of a table of rounds; column_ratio FILE A B: A over B, by round.
column() { awk -v c="$2" '{ print $c }' "$1"; }
column_ratio() { awk -v a="$2" -v b="$3" '{ print $a / $b }' "$1"; }
# calc EXPRESSION: awk arithmetic, printed with %g unless a format is given.
calc() { awk "BEGIN { printf \"${2:-%g}\", $1 }"; }
# field FILE KEY: the word after KEY on each line of FILE.
field() { awk -v k="$2" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' "$1"; }
verdict() { awk "BEGIN { exit !($1) }" && echo "met" || echo "MISSED"; }

# header: the machine, its load and the tools, at the top of the summary.
header() {
  line "ZalConfig benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC')"
  line "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), kernel $(uname -r)"
  line "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
  line "compiler: $(c++ --version | head -n 1); Qt $(qmake6 -query QT_VERSION 2>/dev/null || dpkg-query -W -f='${Version}' qt6-base-dev)"
  line "hyperfine $(hyperfine --version | cut -d' ' -f2), Google Benchmark $(dpkg-query -W -f='${Version}' libbenchmark-dev)"
  line ""
}

# Control: how late a paced byte on a pseudo-terminal is read on this machine right now,
# and the load; run before the measurements that depend on it and at the end.
control() {
  "$bin/pty_latency" "$latency_bytes" >"$out/pty_latency_$1.txt"
  line "control ($1): load $(cut -d' ' -f1 /proc/loadavg); pty wake-up lateness at 9600 bit/s: $(cat "$out/pty_latency_$1.txt")"
}

# make_config_files: config.ini, the defaults (what a new simulator holds), and other.ini,
# every value one higher. zalctl writes only the values that change, so a timed write of
# config.ini must meet a device that holds other.ini.
make_config_files() {
  "$bin/zalctl" defaults >"$out/config.ini"
  awk -F= '/=/ { print $1 "=" $2 + 1; next } { print }' "$out/config.ini" >"$out/other.ini"
}

# The start-up figures: Qt's offscreen platform, a profile and runtime folder of their own.
offscreen_session() {
  export QT_QPA_PLATFORM=offscreen
  export XDG_CONFIG_HOME=$out/xdg-config
  export XDG_RUNTIME_DIR=$out/xdg-runtime
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}
end_offscreen_session() { unset QT_QPA_PLATFORM XDG_CONFIG_HOME XDG_RUNTIME_DIR; }

# ---------------------------------------------------------------------------------------
# The program's own transfers. ZalConfig runs as a user runs it (program_transfer starts it
# as src/app/main.cpp does and clicks its buttons) on an X server of its own, against one
# paced device that times every client alike: zalsim --log-times stamps each request as it
# arrives, and a transfer lasts from its first request (begin session) to its last (end
# session).
#
# start_program_device: the X server, the device (device, devlog), the program's
# environment (prog_env) and its profile, whose [Ports] names the device for COM3, the
# port the profile chooses (index 2). The device starts with the defaults (config.ini).
start_program_device() {
  start_xvfb
  start_sim program --pace --log-times --log "$out/program_device.log"
  device=$SIM_PATH
  devlog=$out/program_device.log
  prog_env=(env DISPLAY="$xvfb_display" QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$out/program-xdg"
            XDG_RUNTIME_DIR="$out/program-runtime")
  mkdir -p "$out/program-xdg" "$out/program-runtime"
  chmod 700 "$out/program-runtime"
  printf '[Com]\nComNum=2\n[Ports]\nCOM3=%s\n' "$device" >"$out/program-xdg/ZalConfig.INI"
  segments=$out/program_segments.txt
}

# trace_for_replay: one traced zalctl read and one traced write for replay_line. zalctl's
# write in the rounds changes all twelve values (to other.ini), and the replay of a write
# of config.ini after it brings the device back; so the traced write is one of config.ini
# to a device that holds other.ini, and every write session has twelve writes.
trace_for_replay() {
  "$bin/zalctl" --trace -q --port "$device" read 2>"$out/program_floor_read.trace" >/dev/null
  "$bin/zalctl" -q --port "$device" write "$out/other.ini" >/dev/null
  "$bin/zalctl" --trace -q --port "$device" write "$out/config.ini" 2>"$out/program_floor_write.trace" >/dev/null
}

# segment NAME COMMAND...: runs it and notes which lines of the device's log ($devlog) it
# made, under the current $round, in $segments.
segment() {
  local name=$1 from to
  shift
  from=$(wc -l <"$devlog")
  "$@" >>"$out/program_runs.txt" 2>>"$out/program_runs.err" || { say "bench: $name failed"; exit 1; }
  to=$(wc -l <"$devlog")
  echo "$round $name $from $to" >>"$segments"
}

# session_table ROUNDS NAME:SESSION...: one line per round, the times (ms) of the given
# sessions of the given segments (the first session of a segment is 1), from the device's
# log; every session must have its 15 frames.
session_table() {
  local rounds=$1
  shift
  awk -v rounds="$rounds" -v cols="$*" '
    FNR == NR { seg[FNR] = $0; nseg = FNR; next }
    { stamp[FNR] = $1; first[FNR] = $2; second[FNR] = $3 }
    END {
      for (i = 1; i <= nseg; i++) {
        split(seg[i], f, " ")
        round = f[1]; name = f[2]; n = 0; begin = 0
        for (l = f[3] + 1; l <= f[4]; l++) {
          if (first[l] == "FE" && second[l] == "FF") { begin = stamp[l]; frames = 0 }
          frames++
          if (first[l] == "FF" && second[l] == "FF" && begin) {
            n++
            if (frames != 15) { print "bench: a session of " frames " frames" > "/dev/stderr"; exit 1 }
            ms[round, name ":" n] = (stamp[l] - begin) * 1000
            begin = 0
          }
        }
      }
      nc = split(cols, c, " ")
      for (r = 1; r <= rounds; r++) {
        row = ""
        for (j = 1; j <= nc; j++) {
          if (!((r, c[j]) in ms)) { print "bench: no session " c[j] " in round " r > "/dev/stderr"; exit 1 }
          row = row (j > 1 ? " " : "") ms[r, c[j]]
        }
        print row
      }
    }' "$segments" "$devlog"
}

# syscalls NAME COMMAND...: the system calls from the port's first open to its last close
# in one read, per exchange: "total futex x11writes profileopens".
syscalls() {
  local name=$1
  shift
  strace -f -qq -o "$out/strace_$name.txt" "$@" >/dev/null 2>&1 || true
  awk -v dev="$device" '
    { sub(/^[0-9]+ +/, "") }
    index($0, "openat(AT_FDCWD, \"" dev "\"") && !on { on = 1 }
    on { lines[++n] = $0 }
    on && /TIOCNXCL/ { last = n }
    END {
      for (i = 1; i <= last; i++) {
        s = lines[i]
        if (s ~ /^<\.\.\./) continue
        total++
        if (s ~ /^futex\(/) futex++
        if (s ~ /^writev\(/) x11++
        if (s ~ /^openat\(/ && s ~ /\.INI"/) profile++
      }
      printf "%.1f %.1f %.1f %.1f\n", total / 15, futex / 15, x11 / 15, profile / 15
    }' "$out/strace_$name.txt"
}
