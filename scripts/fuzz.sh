#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one for FUZZ_SECONDS (default 60), after a
# replay of its seed corpus. Prints executions and findings per target; fails on any finding.
# Usage: scripts/fuzz.sh [target...]   (default: every target that was built)
# Environment: FUZZ_SECONDS, FUZZ_BUILD (default build-fuzz), FUZZ_RSS_MB (default 2048).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
rss=${FUZZ_RSS_MB:-2048}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DSORVANE_FUZZ=ON -DSORVANE_WERROR=ON >/dev/null || exit 1
cmake --build "$build" -j "${JOBS:-2}" || exit 1

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for exe in "$build"/fuzz/fuzz_*; do
    [ -x "$exe" ] && [ -f "$exe" ] && targets+=("$(basename "$exe")")
  done
fi

failed=0
printf '%-20s %12s %9s %s\n' target executions findings result >"$build/fuzz-summary.txt"
for t in "${targets[@]}"; do
  exe="$build/fuzz/$t"
  seeds="$root/fuzz/corpus/$t"
  work="$build/corpus/$t"       # inputs the run discovers; the seeds stay as committed
  artifacts="$build/artifacts/$t/"
  log="$build/logs/$t.log"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")" "$seeds"
  before=$(find "$artifacts" -type f | wc -l)
  echo "== $t: seed replay, then ${seconds}s"
  # Replay: every committed input (crash inputs kept as regressions included) must pass.
  "$exe" -runs=0 -rss_limit_mb="$rss" -timeout=10 "$seeds" >"$log" 2>&1
  replay=$?
  run=0
  if [ $replay -eq 0 ] && [ "$seconds" -gt 0 ]; then
    "$exe" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb="$rss" -timeout=10 \
           -artifact_prefix="$artifacts" "$work" "$seeds" >>"$log" 2>&1
    run=$?
  fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  findings=$(( $(find "$artifacts" -type f | wc -l) - before ))
  if [ $replay -ne 0 ] || [ $run -ne 0 ]; then
    result="FAILED (see $log)"
    [ $findings -eq 0 ] && findings=1
    failed=1
    grep -E 'property broken|ERROR: |runtime error' "$log" | head -5
  else
    result=ok
  fi
  printf '%-20s %12s %9s %s\n' "$t" "${execs:-0}" "$findings" "$result" | tee -a "$build/fuzz-summary.txt"
done
echo
cat "$build/fuzz-summary.txt"
exit $failed
