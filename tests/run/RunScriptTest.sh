#!/usr/bin/env bash
# ./run's failure paths, with stand-ins for the system's tools on a PATH of their own: a failed
# build stops it before anything runs, and missing packages that cannot be installed are named.
# Usage: RunScriptTest.sh PATH_TO_RUN
set -uo pipefail
run_script="$1"
unset STARLANE_PRESET  # the release preset, whichever preset runs this test
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/repo/build/release"
cp "$run_script" "$work/repo/run"
touch "$work/repo/build/release/build.ninja"
# The test command's npm tools count as installed: their marker is newer than the lockfile.
mkdir -p "$work/repo/tools/onnx-check/node_modules"
touch -d "2000-01-01" "$work/repo/tools/onnx-check/package-lock.json"
touch "$work/repo/tools/onnx-check/node_modules/.package-lock.json"
for tool in bash dirname grep nproc cat; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
stub() { printf '#!%s\n%s\n' "$(command -v bash)" "$2" > "$work/bin/$1"; chmod +x "$work/bin/$1"; }
failures=0
has_line() {  # has_line FILE PREFIX: a line of FILE starts with PREFIX
  local line
  while IFS= read -r line; do [[ "$line" == "$2"* ]] && return 0; done <"$1"
  return 1
}
check() {  # check NAME EXPECTED_STATUS EXPECTED_STDERR_LINE_START
  local status
  (cd "$work/repo" && PATH="$work/bin" ./run test >"$work/out" 2>"$work/err")
  status=$?
  if [ "$status" -ne "$2" ] || ! has_line "$work/err" "$3" || [ -e "$work/ran" ]; then
    echo "FAIL $1: status $status (expected $2), ran: $([ -e "$work/ran" ] && echo yes || echo no), stderr:"
    cat "$work/err"
    failures=$((failures + 1))
  else
    echo "ok $1"
  fi
  rm -f "$work/ran"
}

stub ctest ": > '$work/ran'"
stub id 'echo 0'

# Every package installed, the build fails: nothing runs, the build's status comes back.
stub dpkg-query 'echo "install ok installed"'
stub cmake 'echo "src/x.cpp:1: error: expected ;" >&2; [ "$1" = "--build" ] && exit 7; exit 0'
check "failed build" 7 "run: the build failed (preset release); nothing was run"

# A quiet successful build runs the tests.
stub cmake 'exit 0'
(cd "$work/repo" && PATH="$work/bin" ./run test >"$work/out" 2>"$work/err") || cat "$work/err"
if [ -e "$work/ran" ]; then echo "ok quiet build runs"; else echo "FAIL quiet build runs: ctest not run"; failures=$((failures + 1)); fi
rm -f "$work/ran"

# Packages missing, no root and no sudo: they are named.
stub dpkg-query 'exit 1'
stub id 'echo 1000'
check "no sudo" 1 "Ask an administrator to run: apt-get install cmake ninja-build g++"

# Packages missing and apt cannot install them: named too.
stub id 'echo 0'
stub apt-get 'echo "E: Unable to locate package" >&2; exit 100'
check "apt fails" 1 "run: could not install these Debian packages: cmake ninja-build g++"

exit $((failures > 0))
