#!/usr/bin/env bash
# Runs the save-file reader's fuzzer for SECONDS (default 60) on a working copy of the seed corpus.
# Needs the `fuzz` build (./run fuzz builds it first). Findings go to build/fuzz/crashes/, the
# whole output to build/fuzz/fuzz.log; the summary lines and the number of executions are printed.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
fuzzer=build/fuzz/fuzz/nrbf_reader_fuzz
[ -x "$fuzzer" ] || { echo "fuzz.sh: $fuzzer is missing; run ./run fuzz" >&2; exit 1; }
work=fuzz/corpus-run/nrbf
mkdir -p "$work" build/fuzz/crashes
"$fuzzer" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix=build/fuzz/crashes/ "$work" fuzz/corpus/nrbf >build/fuzz/fuzz.log 2>&1
status=$?
grep -E 'DONE|stat::number_of_executed_units|stat::peak_rss_mb|SUMMARY|ERROR|Test unit written' build/fuzz/fuzz.log
[ $status -eq 0 ] && echo "fuzz: no findings in ${seconds} s" || echo "fuzz: FAILED (status $status), see build/fuzz/fuzz.log" >&2
exit $status
