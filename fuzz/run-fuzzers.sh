#!/usr/bin/env bash
# Runs every fuzz target built in <build dir> for <seconds> each, one after the other.
# Per target: the generated oversized inputs run once in full, then libFuzzer fuzzes from the
# committed seeds (fuzz/corpus/<target>), the earlier finds (fuzz/regressions/<target>) and its own
# working corpus (<build dir>/fuzz-corpus/<target>, kept between runs). A crashing, hanging, leaking
# or memory-hungry input is written to fuzz/regressions/<target>/. Prints the executions per target
# at the end; exits non-zero when any target failed.
set -uo pipefail
build=${1:?usage: run-fuzzers.sh <build dir> <seconds>}
seconds=${2:?usage: run-fuzzers.sh <build dir> <seconds>}
here=$(cd "$(dirname "$0")" && pwd)
timeout_s=${FUZZ_TIMEOUT:-10}   # seconds one input may take
rss_mb=${FUZZ_RSS_MB:-2048}
max_len=${FUZZ_MAX_LEN:-8192}

# The targets that read a folder work in a scratch folder under TMPDIR: keep it in memory if we can.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

oversized="$build/fuzz-oversized"
logs="$build/fuzz-logs"
rm -rf "$oversized"
mkdir -p "$logs"
"$build/fuzz/fuzz_make_oversized_inputs" "$oversized" || exit 1

summary=()
failed=0
for bin in "$build"/fuzz/fuzz_*; do
  name=${bin##*/fuzz_}
  [ "$name" = make_oversized_inputs ] && continue
  found="$here/regressions/$name"
  work="$build/fuzz-corpus/$name"
  mkdir -p "$found" "$work"
  common=(-timeout="$timeout_s" -rss_limit_mb="$rss_mb" -artifact_prefix="$found/")
  log="$logs/$name.oversized.log"
  echo "== $name: oversized inputs, then ${seconds}s of fuzzing (logs: $logs/$name.*)"

  status=()
  # Their crash files stay in the build folder: the generator remakes them and the replay test runs them.
  if ! "$bin" -timeout="$timeout_s" -rss_limit_mb="$rss_mb" -artifact_prefix="$build/fuzz-oversized-$name-" \
      "$oversized/$name"/* >"$log" 2>&1; then
    status+=("crash on an oversized input")
    grep -m1 -E 'ERROR: |terminate called' "$log" | sed 's/^/   oversized: /'
  fi
  fuzz_log="$logs/$name.fuzz.log"
  if ! "$bin" "${common[@]}" -max_len="$max_len" -max_total_time="$seconds" -print_final_stats=1 \
      "$work" "$here/corpus/$name" "$found" >"$fuzz_log" 2>&1; then
    status+=("crash, input in fuzz/regressions/$name/")
    grep -m1 -E 'ERROR: |terminate called' "$fuzz_log" | sed 's/^/   fuzzing: /'
    grep -m1 -E 'what\(\)' "$fuzz_log" | sed 's/^/   /'
  fi
  log=$fuzz_log
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
  # A crash ends the run before the final stats: the last progress line has the count then.
  [ -n "$execs" ] || execs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
  if [ ${#status[@]} -eq 0 ]; then
    status=(ok)
  else
    failed=1
  fi
  summary+=("$(printf '%-16s %12s executions %8s/s   %s' "$name" "${execs:--}" "${rate:--}" "$(IFS=';'; echo "${status[*]}")")")
done

echo
echo "Fuzzing summary (${seconds}s per target):"
printf '  %s\n' "${summary[@]}"
exit $failed
