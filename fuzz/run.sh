#!/usr/bin/env bash
# Runs each fuzz target for a bounded time on a scratch copy of its seed corpus; any crash,
# leak or sanitizer report fails. Usage: fuzz/run.sh BIN_DIR [SECONDS_PER_TARGET]
set -euo pipefail
bin=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in record_decode:record preferences:preferences; do
  name=${target%%:*}
  seeds=$here/corpus/${target##*:}
  mkdir -p "$scratch/$name"
  log=$scratch/$name.log
  # New inputs go to the scratch directory, so the committed seeds stay as they are.
  if ! "$bin/${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=4096 -print_final_stats=1 -artifact_prefix="$scratch/$name-" \
      "$scratch/$name" "$seeds" >"$log" 2>&1; then
    cat "$log"
    for artifact in "$scratch/$name"-*; do
      [ -e "$artifact" ] && echo "input that failed ($artifact):" && od -A d -t x1 "$artifact" | head -40
    done
    echo "fuzz: ${name} FAILED"
    status=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  cover=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  corpus=$(find "$scratch/$name" -type f | wc -l)
  echo "fuzz: ${name}: ${runs} executions in ${seconds} s (${speed}/s), ${cover}, ${corpus} new inputs, no failure"
done
exit $status
