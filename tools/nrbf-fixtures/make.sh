#!/usr/bin/env bash
# Rebuilds the storage test fixtures with .NET's own formatter. Needs mono-mcs and mono-runtime.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=tests/data/storage
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mcs -nologo -out:"$work/gen.exe" tools/nrbf-fixtures/MakeFixtures.cs
mono "$work/gen.exe" "$out"
