#!/usr/bin/env bash
# Builds the benchmark programs and velmora with the release preset, runs every benchmark program and
# then the comparison with sox, and lists every figure at the end. Arguments go to each benchmark
# program, e.g. --benchmark_repetitions=3.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

programs=()
for source in Benchmarks/*.cpp Benchmarks/Desktop/*.cpp; do
    programs+=("$(basename "$source" .cpp)")
done

cmake --preset release >/dev/null
cmake --build --preset release --target velmora "${programs[@]}"

bin=$root/build/release/bin
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for program in "${programs[@]}"; do
    echo "== $program"
    "$bin/$program" --benchmark_color=false "$@" | tee -a "$log"
done
echo "== compare-with-sox"
Benchmarks/compare-with-sox.sh "$bin" | tee -a "$log"

echo
echo "Figures ($(nproc) cores, $(date -u +%F)):"
grep -E ': (met|NOT MET|reported)$' "$log"
