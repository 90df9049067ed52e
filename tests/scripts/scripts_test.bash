#!/usr/bin/env bash
# The entry points of scripts/ as a newcomer meets them, with the tools they would call
# (cmake, ctest, apt-get, dpkg-query, sudo, clang++, valgrind) replaced by stand-ins that
# note each call: --help answers with the usage and calls nothing, a JOBS that is no number
# is refused before anything runs, JOBS reaches the build and the test run, and scripts/run
# with no display stops before its set-up and build.
#   scripts_test.bash SOURCE_DIR
set -uo pipefail
src=$1
scripts=$src/scripts
work=$(mktemp -d "${TMPDIR:-/tmp}/scripts_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

mkdir "$work/bin"
for tool in cmake ctest apt-get dpkg-query sudo clang++ valgrind; do
  cat >"$work/bin/$tool" <<STUB
#!/bin/sh
echo "$tool \$*" >>"$work/calls"
[ "\${STUB_OK:-0}" = 1 ] || exit 1
# STUB_HANG: the call with these arguments notes its process and hangs; ctest waits for it.
if [ -n "\${STUB_HANG:-}" ]; then
  case "\$*" in *"\$STUB_HANG"*) echo \$\$ >"$work/hung"; sleep 300 ;; esac
  [ "$tool" = ctest ] && while [ ! -s "$work/hung" ]; do sleep 0.1; done
fi
[ "$tool" = "\${STUB_FAILS:-}" ] && exit 1
[ "$tool" = dpkg-query ] && printf 'install ok installed'
exit 0
STUB
  chmod +x "$work/bin/$tool"
done

# Runs a script with the stand-ins first on PATH; sets rc, out, err and calls.
run() {
  : >"$work/calls"
  env PATH="$work/bin:$PATH" "$@" >"$work/out" 2>"$work/err"
  rc=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
  calls=$(cat "$work/calls")
}
said() { echo "  exit $rc; stdout: ${out:0:300}; stderr: ${err:0:300}; calls: ${calls:-none}" >&2; }

names=()
for f in "$scripts"/*; do [ -f "$f" ] && [ -x "$f" ] && names+=("$(basename "$f")"); done
[ ${#names[@]} -gt 0 ] || fail "no scripts found in $scripts"

for name in "${names[@]}"; do
  for flag in --help -h; do
    run "$scripts/$name" "$flag"
    { [ $rc -eq 0 ] && [[ $out == *"scripts/$name"* ]] && [ -z "$err" ] && [ -z "$calls" ]; } ||
      { fail "$name $flag: not its usage alone"; said; }
  done
  # After other arguments too: scripts/run passes the rest to zalsim, scripts/test to ctest.
  run "$scripts/$name" -L unit --help
  { [ $rc -eq 0 ] && [[ $out == *"scripts/$name"* ]] && [ -z "$calls" ]; } ||
    { fail "$name -L unit --help: not its usage alone"; said; }
  for jobs in abc 0 -3 "2 4"; do
    run env JOBS="$jobs" "$scripts/$name"
    { [ $rc -eq 2 ] && [[ $err == *"JOBS=$jobs is not a number of jobs"* ]] && [ -z "$calls" ]; } ||
      { fail "$name with JOBS='$jobs': not refused before it starts"; said; }
  done
done

run env -u DISPLAY -u WAYLAND_DISPLAY STUB_OK=1 "$scripts/run"
{ [ $rc -eq 2 ] && [[ $err == "run: there is no display"* ]] && [ -z "$calls" ]; } ||
  { fail "run with no display: not stopped before the set-up and the build"; said; }

# The number of jobs given, and the processors when none is.
run env STUB_OK=1 JOBS=3 "$scripts/build" "$work/build"
[[ $calls == *"cmake --build $work/build -j3"* ]] || { fail "build: JOBS=3 did not reach cmake --build"; said; }
run env -u JOBS STUB_OK=1 "$scripts/build" "$work/build"
[[ $calls == *"cmake --build $work/build -j$(nproc)"* ]] || { fail "build: no JOBS is not the processors"; said; }
run env STUB_OK=1 JOBS=3 ZAL_SANITIZE=0 "$scripts/test" -L unit
{ [ $rc -eq 0 ] && [[ $calls == *"cmake --build $src/build -j3"* ]] &&
  [[ $calls == *"ctest --test-dir $src/build --output-on-failure -j3 -L unit"* ]]; } ||
  { fail "test: JOBS=3 did not reach the build and ctest"; said; }

# A normal test that fails ends scripts/test at once, and the sanitizer build that compiles
# beside the tests ends with it. From a copy of scripts/, whose build trees are its own.
mkdir "$work/tree"
cp -r "$scripts" "$work/tree/"
run env STUB_OK=1 STUB_FAILS=ctest STUB_HANG="--build --preset sanitize" JOBS=2 \
  timeout 60 "$work/tree/scripts/test"
hung=$(cat "$work/hung" 2>/dev/null)
{ [ $rc -ne 0 ] && [ $rc -ne 124 ] && [ -n "$hung" ] && ! kill -0 "$hung" 2>/dev/null; } ||
  { fail "test: a failed normal test did not end the run and the sanitizer build beside it"; said; }
# What a failure left behind: the hung stand-in and its sleep, in a session of their own.
if [ -n "$hung" ]; then
  sid=$(ps -o sid= -p "$hung" | tr -d ' ')
  [ -n "$sid" ] && [ "$sid" != "$(ps -o sid= -p $$ | tr -d ' ')" ] && pkill -s "$sid"
  kill "$hung" 2>/dev/null
fi

[ $failures -eq 0 ] && echo "scripts: every case holds"
exit $((failures > 0))
