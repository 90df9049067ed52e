# bench/run --before REV, sourced by bench/run once the working tree is built: revision REV
# ("before") is built beside the working tree ("after") with the same options, and the two
# are measured in the same rounds, interleaved, so that the machine's noise falls on both
# alike:
#   - ZalConfig's own read and write (program_transfer) against zalctl's, each build with
#     its own zalctl, on one paced device (the working tree's zalsim), timed by the device;
#   - the start-up to the first painted frame, zalconfig_first_paint against
#     baseline_first_paint, each build with its own.
# Each round runs the builds in the opposite order of the round before. Beside the times,
# what does not depend on the machine's load: the system calls per exchange of a read, and
# the system calls, libraries and (with valgrind) instructions to the first paint.
#
# A revision is measurable when it builds with scripts/build and -DZAL_BUILD_BENCH=ON, and
# its bin/ then holds zalctl, program_transfer, zalconfig_first_paint and
# baseline_first_paint, with the interfaces they have had since 2026-12-16: zalctl's
# --port, -q, read and write FILE; program_transfer's read, write and steps; the profile's
# [Ports] naming the device for the port the profile chooses.

rev=$(git -C "$top" rev-parse --verify --quiet "$before^{commit}") ||
  { say "bench: $before is no commit of this repository"; exit 2; }
short=$(git -C "$top" rev-parse --short=7 "$rev")
before_root=$build/before-$short
before_src=$before_root/src
before_build=$before_root/build
# The revision's files, from git archive (no worktree, nothing written to the repository);
# made again only when the folder holds another revision.
if [ "$(cat "$before_root/revision" 2>/dev/null)" != "$rev" ]; then
  say "bench: unpacking $short into $before_src"
  rm -rf "$before_src"
  mkdir -p "$before_src"
  git -C "$top" archive "$rev" | tar -x -C "$before_src"
  echo "$rev" >"$before_root/revision"
fi
say "bench: building $short in $before_build"
"$before_src/scripts/build" "$before_build" -DZAL_BUILD_BENCH=ON -DZAL_BUILD_TESTS=OFF >/dev/null ||
  { say "bench: $short does not build with -DZAL_BUILD_BENCH=ON (see above)"; exit 1; }
bin_before=$before_build/bin
bin_after=$bin
for exe in zalctl program_transfer zalconfig_first_paint baseline_first_paint; do
  [ -x "$bin_before/$exe" ] ||
    { say "bench: $short built no $exe: it cannot be measured beside the working tree"; exit 1; }
done

fresh_out
header
after_rev=$(git -C "$top" rev-parse --short=7 HEAD)
git -C "$top" diff --quiet HEAD -- 2>/dev/null || after_rev="$after_rev with uncommitted changes"
line "before: $short ($(git -C "$top" log -1 --format='%cd, %s' --date=format:'%Y-%m-%d %H:%M' "$rev"))"
line "after: the working tree ($after_rev)"
line ""

# ba_ratio FILE A B: "median min max n" of column A over column B, round by round.
ba_ratio() { stats <(column_ratio "$@") | awk '{ print $1, $4, $5, $6 }'; }
# ranged "median min max n": the median, with its range in brackets.
ranged() { calc "$1" "%.3f"; printf ' (%s-%s)' "$(calc "$2" "%.3f")" "$(calc "$3" "%.3f")"; }

# =======================================================================================
say "bench: ZalConfig's read and write, before and after, against each one's zalctl"
control program
start_program_device
# build_side BUILD BIN PROGRAM_FIRST: the program's read and write, zalctl's read and its
# write of other.ini, and the replay of a write of config.ini that brings the device back.
build_side() {
  local name=$1 dir=$2 program_first=$3
  local run_program=(segment "${name}_program" timeout 120 "${prog_env[@]}" "$dir/program_transfer" read write)
  [ "$program_first" -eq 1 ] && "${run_program[@]}"
  segment "${name}_zalctl_read" "$dir/zalctl" -q --port "$device" read
  segment "${name}_zalctl_write" "$dir/zalctl" -q --port "$device" write "$out/other.ini"
  segment "${name}_restore" "$bin/replay_line" "$device" "$out/program_floor_write.trace"
  [ "$program_first" -eq 0 ] && "${run_program[@]}"
  return 0
}
make_config_files
# Warm-up of both, and the traced write for the replay that restores the device.
timeout 120 "${prog_env[@]}" "$bin_before/program_transfer" read write >/dev/null
timeout 120 "${prog_env[@]}" "$bin_after/program_transfer" read write >/dev/null
trace_for_replay
# Round 1: before (program, zalctl), after (program, zalctl); round 2 the mirror image:
# after (zalctl, program), before (zalctl, program); and so on.
for round in $(seq "$program_rounds"); do
  if [ $((round % 2)) -eq 1 ]; then
    build_side before "$bin_before" 1
    build_side after "$bin_after" 1
  else
    build_side after "$bin_after" 0
    build_side before "$bin_before" 0
  fi
done
# Columns: before's program read, write, zalctl read, write session; after's the same.
session_table "$program_rounds" before_program:1 before_program:2 before_zalctl_read:1 \
  before_zalctl_write:2 after_program:1 after_program:2 after_zalctl_read:1 \
  after_zalctl_write:2 >"$out/before_after_rounds.txt"
rounds_file=$out/before_after_rounds.txt
report_side_by_side() {  # NAME COLUMN_OFFSET (0: read, 1: write)
  local name=$1 o=$2 bp bz ap az rb ra pp zz
  read -r bp _ < <(stats <(column "$rounds_file" $((1 + o))))
  read -r bz _ < <(stats <(column "$rounds_file" $((3 + o))))
  read -r ap _ < <(stats <(column "$rounds_file" $((5 + o))))
  read -r az _ < <(stats <(column "$rounds_file" $((7 + o))))
  rb=$(ba_ratio "$rounds_file" $((1 + o)) $((3 + o)))
  ra=$(ba_ratio "$rounds_file" $((5 + o)) $((7 + o)))
  pp=$(ba_ratio "$rounds_file" $((5 + o)) $((1 + o)))
  zz=$(ba_ratio "$rounds_file" $((7 + o)) $((3 + o)))
  local n=${rb##* }
  line "1. ZalConfig $name, first request to last at the device (medians): before $(calc "$bp" "%.1f") ms, zalctl $(calc "$bz" "%.1f") ms; after $(calc "$ap" "%.1f") ms, zalctl $(calc "$az" "%.1f") ms"
  line "   ZalConfig / zalctl, median of $n interleaved rounds: before $(ranged $rb), after $(ranged $ra); goal <= 1.05: before $(verdict "${rb%% *} <= 1.05"), after $(verdict "${ra%% *} <= 1.05")"
  line "   after / before in the same rounds: ZalConfig $(ranged $pp), zalctl $(ranged $zz)"
}
report_side_by_side read 0
report_side_by_side write 1

# What the load does not change: the system calls of a read's exchanges, and a progress
# step's waits on other threads or processes.
read -r bt bf bx bpo < <(syscalls before "${prog_env[@]}" "$bin_before/program_transfer" read)
read -r at af ax apo < <(syscalls after "${prog_env[@]}" "$bin_after/program_transfer" read)
line "   system calls per exchange of a read (strace, first open of the port to its last close): before $bt (futex $bf, writes to the X server $bx, profile opens $bpo), after $at (futex $af, writes to the X server $ax, profile opens $apo)"
for side in before after; do
  dir=$bin_before
  [ $side = after ] && dir=$bin_after
  for i in 1 2 3; do timeout 120 "${prog_env[@]}" "$dir/program_transfer" steps; done >"$out/steps_$side.txt"
done
step() { stats <(field "$out/steps_$1.txt" "$2") | awk '{ print $1 }'; }
line "   a progress step, median of 3 x 120: before $(calc "$(step before median_us)" "%.0f") us ($(calc "$(step before switches_per_step)" "%.2f") waits on another thread or process), after $(calc "$(step after median_us)" "%.0f") us ($(calc "$(step after switches_per_step)" "%.2f") waits)"
line ""
stop_sims
stop_xvfb

# =======================================================================================
say "bench: start-up, before and after, against each one's minimal dialog"
control startup
offscreen_session
startup_cmds=(-n before_zalconfig "$bin_before/zalconfig_first_paint" -n before_baseline "$bin_before/baseline_first_paint"
              -n after_zalconfig "$bin_after/zalconfig_first_paint" -n after_baseline "$bin_after/baseline_first_paint")
startup_mirror=(-n after_baseline "$bin_after/baseline_first_paint" -n after_zalconfig "$bin_after/zalconfig_first_paint"
                -n before_baseline "$bin_before/baseline_first_paint" -n before_zalconfig "$bin_before/zalconfig_first_paint")
for r in $(seq "$startup_rounds"); do
  if [ $((r % 2)) -eq 1 ]; then cmds=("${startup_cmds[@]}"); else cmds=("${startup_mirror[@]}"); fi
  hyperfine -N --warmup 1 --runs "$startup_runs" --export-json "$out/startup_$r.json" "${cmds[@]}" >/dev/null 2>&1
  # One line per round: the medians (s) of before's ZalConfig and baseline, after's the same.
  jq -r "$jq_stats"' [.results[] | {key: .command, value: ([.times[]] | stats | .median)}] | from_entries
    | "\(.before_zalconfig) \(.before_baseline) \(.after_zalconfig) \(.after_baseline)"' \
    "$out/startup_$r.json" >>"$out/startup_rounds.txt"
  for name in before_zalconfig before_baseline after_zalconfig after_baseline; do
    jq -r --arg n "$name" '.results[] | select(.command == $n) | .times[]' "$out/startup_$r.json" >>"$out/startup_$name.times"
  done
done
sr=$out/startup_rounds.txt
read -r bz _ _ bzmin _ _ < <(stats "$out/startup_before_zalconfig.times")
read -r bb _ _ bbmin _ _ < <(stats "$out/startup_before_baseline.times")
read -r az _ _ azmin _ azn < <(stats "$out/startup_after_zalconfig.times")
read -r ab _ _ abmin _ _ < <(stats "$out/startup_after_baseline.times")
rb=$(ba_ratio "$sr" 1 2)
ra=$(ba_ratio "$sr" 3 4)
zz=$(ba_ratio "$sr" 3 1)
bl=$(ba_ratio "$sr" 4 2)
line "3. start to first painted frame (offscreen), medians of $azn runs each: before ZalConfig $(calc "$bz * 1000" "%.1f") ms, baseline $(calc "$bb * 1000" "%.1f") ms; after ZalConfig $(calc "$az * 1000" "%.1f") ms, baseline $(calc "$ab * 1000" "%.1f") ms"
line "   ZalConfig / baseline, median of ${rb##* } side-by-side rounds: before $(ranged $rb), after $(ranged $ra); goal <= 1.2: before $(verdict "${rb%% *} <= 1.2"), after $(verdict "${ra%% *} <= 1.2")"
line "   of the fastest runs (least disturbed by the machine): before $(calc "$bzmin / $bbmin" "%.3f"), after $(calc "$azmin / $abmin" "%.3f")"
line "   after / before in the same rounds: ZalConfig $(ranged $zz); the baseline dialog, the same code in both (the machine's drift): $(ranged $bl)"

# What the load does not change: the system calls to the first paint, the libraries the
# process opens, and with valgrind the instructions it runs.
startup_count() {  # NAME EXE: "syscalls libraries"
  strace -f -qq -o "$out/strace_startup_$1.txt" "$2" >/dev/null 2>&1 || true
  awk '!/^[0-9]+ +<\.\.\./ { n++ } /openat\(.*\.so[.0-9]*"/ && !/= -1 / { libs++ } END { print n, libs }' \
    "$out/strace_startup_$1.txt"
}
read -r calls_before libs_before < <(startup_count before "$bin_before/zalconfig_first_paint")
read -r calls_after libs_after < <(startup_count after "$bin_after/zalconfig_first_paint")
read -r calls_baseline libs_baseline < <(startup_count before_baseline "$bin_before/baseline_first_paint")
line "   to the first paint: system calls before $calls_before, after $calls_after (baseline $calls_baseline); shared libraries opened before $libs_before, after $libs_after (baseline $libs_baseline)"
if command -v valgrind >/dev/null; then
  instructions() {  # NAME EXE: the instructions run to the first paint
    valgrind --tool=callgrind --callgrind-out-file="$out/callgrind_$1.out" "$2" >/dev/null 2>"$out/callgrind_$1.err" || true
    awk '/Collected :/ { print $NF }' "$out/callgrind_$1.err"
  }
  bi=$(instructions before "$bin_before/zalconfig_first_paint")
  ai=$(instructions after "$bin_after/zalconfig_first_paint")
  bbi=$(instructions baseline "$bin_after/baseline_first_paint")
  line "   instructions to the first paint (valgrind): before $(calc "$bi / 1e6" "%.1f") M, after $(calc "$ai / 1e6" "%.1f") M, after / before $(calc "$ai / $bi" "%.3f") (baseline $(calc "$bbi / 1e6" "%.1f") M)"
fi
end_offscreen_session
line ""

control end
say "bench: raw results in $out"
keep_summary "-before-$short$([ "$quick" -eq 1 ] && echo -quick)"
