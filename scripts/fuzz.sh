#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one for FUZZ_SECONDS (default 60), after a
# replay of its seed corpus. Prints executions and findings per target; fails on any finding.
# Usage: scripts/fuzz.sh [--build-only | --no-build] [target...]
#   (default: every target that was built; --build-only builds and stops, --no-build runs what
#   an earlier --build-only built)
# Environment: FUZZ_SECONDS, FUZZ_BUILD (default build-fuzz), FUZZ_RSS_MB (default 2048),
# FUZZ_CXX_FLAGS (optimisation and debug flags, default -O2 -g).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
rss=${FUZZ_RSS_MB:-2048}
step=all
case ${1:-} in
  --build-only) step=build; shift ;;
  --no-build) step=run; shift ;;
esac

if [ $step != run ]; then
  # Unity sources and lld (when installed) only make the build faster.
  linker=()
  command -v ld.lld >/dev/null && linker=(-DSORVANE_LINKER=lld)
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=${FUZZ_CXX_FLAGS:--O2 -g} -DNDEBUG" \
        -DSORVANE_FUZZ=ON -DSORVANE_WERROR=ON -DSORVANE_UNITY=ON "${linker[@]}" >/dev/null || exit 1
  cmake --build "$build" -j "${JOBS:-2}" || exit 1
fi
[ $step = build ] && exit 0

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for exe in "$build"/fuzz/fuzz_*; do
    [ -x "$exe" ] && [ -f "$exe" ] && targets+=("$(basename "$exe")")
  done
fi

# One target: seed replay, then the timed run; prints its summary line, fails on a finding.
fuzz_one() {
  local t=$1
  local exe="$build/fuzz/$t"
  local seeds="$root/fuzz/corpus/$t"
  local work="$build/corpus/$t"       # inputs the run discovers; the seeds stay as committed
  local artifacts="$build/artifacts/$t/"
  local log="$build/logs/$t.log"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")" "$seeds"
  local before
  before=$(find "$artifacts" -type f | wc -l)
  # Replay: every committed input (crash inputs kept as regressions included) must pass.
  "$exe" -runs=0 -rss_limit_mb="$rss" -timeout=10 "$seeds" >"$log" 2>&1
  local replay=$?
  local run=0
  if [ $replay -eq 0 ] && [ "$seconds" -gt 0 ]; then
    "$exe" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb="$rss" -timeout=10 \
           -artifact_prefix="$artifacts" "$work" "$seeds" >>"$log" 2>&1
    run=$?
  fi
  local execs findings result
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  findings=$(( $(find "$artifacts" -type f | wc -l) - before ))
  if [ $replay -ne 0 ] || [ $run -ne 0 ]; then
    result="FAILED (see $log)"
    [ $findings -eq 0 ] && findings=1
    grep -E 'property broken|ERROR: |runtime error' "$log" | head -5 >&2
  else
    result=ok
  fi
  printf '%-20s %12s %9s %s\n' "$t" "${execs:-0}" "$findings" "$result"
  [ "$result" = ok ]
}

# The targets run JOBS at a time: each fuzzer uses one core.
jobs=${JOBS:-2}
failed=0
printf '%-20s %12s %9s %s\n' target executions findings result >"$build/fuzz-summary.txt"
echo "== ${#targets[@]} targets, ${jobs} at a time: seed replay, then ${seconds}s each"
mkdir -p "$build/logs"
running=0
for t in "${targets[@]}"; do
  fuzz_one "$t" >"$build/logs/$t.summary" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ $running -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
for t in "${targets[@]}"; do cat "$build/logs/$t.summary" >>"$build/fuzz-summary.txt"; done
echo
cat "$build/fuzz-summary.txt"
exit $failed
