#!/usr/bin/env bash
# Runs the fuzz targets: tools/fuzz.sh [SECONDS] [TARGET]. With a TARGET, that one for SECONDS
# (default 60); without, each target in turn for SECONDS. Each works on a copy of its seed corpus
# (fuzz/corpus/TARGET, kept in fuzz/corpus-run/TARGET) on one core.
# Needs the `fuzz` build (./run fuzz builds it first). Findings go to build/fuzz/crashes/TARGET/,
# each run's output to build/fuzz/TARGET.log; the summary lines and the executions are printed.
set -uo pipefail
# The whole script is one block, read before it runs: editing the file during a long run (a
# rebase) cannot change what the running script does.
{
cd "$(dirname "$0")/.."

# target, its executable, the longest input it is given
TARGETS=(
  "nrbf nrbf_reader_fuzz 8192"
  "level level_reader_fuzz 65536"
  "policy policy_reader_fuzz 65536"
  "prefs preference_store_fuzz 8192"
  "profile profile_settings_fuzz 4096"
  "names names_file_fuzz 16384"
  "checkpoint checkpoint_reader_fuzz 131072"
  "obstacle obstacle_asset_fuzz 8192"
  "gadgets gadget_assets_fuzz 65536"
  "onnx onnx_policy_reader_fuzz 65536"
)

names() { local t; for t in "${TARGETS[@]}"; do echo "${t%% *}"; done; }

seconds="${1:-60}"
only="${2:-}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "fuzz.sh: SECONDS must be a whole number of seconds, not '$seconds'" >&2
  exit 2
fi
if [ -n "$only" ] && ! names | grep -qx "$only"; then
  echo "fuzz.sh: no target '$only'; the targets are: $(names | tr '\n' ' ')" >&2
  exit 2
fi

# The readers that take a path get their input through a file of their own under TMPDIR: a folder
# made for this run, on /dev/shm where there is one (the preference store syncs every write).
base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
TMPDIR=$(mktemp -d "$base/starlane-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

failed=0
for entry in "${TARGETS[@]}"; do
  read -r name executable maxlen <<<"$entry"
  [ -n "$only" ] && [ "$name" != "$only" ] && continue
  fuzzer="build/fuzz/fuzz/$executable"
  [ -x "$fuzzer" ] || { echo "fuzz.sh: $fuzzer is missing; run ./run fuzz" >&2; exit 1; }
  work="fuzz/corpus-run/$name"
  crashes="build/fuzz/crashes/$name/"
  log="build/fuzz/$name.log"
  mkdir -p "$work" "$crashes"
  dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=(-dict="fuzz/dict/$name.dict")
  # FUZZ_SEED fixes the mutation sequence, so CI replays the same inputs run after run.
  seed=()
  [ -n "${FUZZ_SEED:-}" ] && seed=(-seed="$FUZZ_SEED")
  "$fuzzer" -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$crashes" "${dict[@]}" "${seed[@]}" "$work" "fuzz/corpus/$name" >"$log" 2>&1
  status=$?
  executions=$(grep -aoE 'stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$')
  grep -aE 'SUMMARY|ERROR|Test unit written' "$log"
  if [ $status -eq 0 ]; then
    echo "fuzz $name: no findings in ${seconds} s, ${executions:-?} executions"
  else
    echo "fuzz $name: FAILED (status $status), see $log" >&2
    failed=1
  fi
done
exit $failed
}
