#!/usr/bin/env bash
# Whole-process comparison of velmora with sox doing the same conversion of the same 60 s, 24-bit data:
# exporting a long sample to 32-bit float against "sox in.wav -t f32 /dev/null", once at its own 44.1 kHz and
# once resampled from 22.05 to 32 kHz (sox's very-high-quality "rate -v"), and adding a long stereo file
# (companded to 8 bits) against "sox in.wav -e mu-law -b 8 -c 1 out.raw". The export's peak memory is also
# taken for the longest sample the memory holds (345 s at 48 kHz, resampled to 44.1 kHz): at most 12 MiB. Times are medians of
# several runs (hyperfine), peak memory the median of GNU time's maximum resident size. Target: velmora no
# slower than sox. Each result line ends in "met" or "NOT MET", as the benchmark programs' figures do.
#
# Usage: Benchmarks/compare-with-sox.sh [BIN_DIR]   (default: build/release/bin; RUNS=10 runs each)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/release/bin}" && pwd)
runs=${RUNS:-10}
velmora=$bin/velmora

for tool in hyperfine sox /usr/bin/time awk; do
    if ! command -v "$tool" >/dev/null; then
        echo "compare-with-sox: $tool is missing (scripts/setup.sh installs it)" >&2
        exit 1
    fi
done
if [[ ! -x $velmora ]]; then
    echo "compare-with-sox: no velmora program in $bin (build the release preset first)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The saves keep their history here, with the rest of the run, not in the home folder.
export XDG_STATE_HOME=$work/state

# The data: a stereo file to add, and a mono one whose sample, once added, is exported.
sox -n -r 44100 -b 24 -c 2 stereo.wav synth 60 sine 440 sine 660
sox -n -r 44100 -b 24 -c 1 mono.wav synth 60 sine 440
sox -n -r 22050 -b 24 -c 1 mono22.wav synth 60 sine 440
sox -n -r 48000 -b 16 -c 1 longest.wav synth 345 sine 440 vol 0.5
"$velmora" -q new long >/dev/null
"$velmora" -q add-wav long mono.wav mono22.wav >/dev/null
"$velmora" -q new full >/dev/null
"$velmora" -q add-wav full longest.wav >/dev/null
"$velmora" -q new empty >/dev/null

# The median of GNU time's peak resident size over five runs, in MiB.
peak_memory() {
    for _ in 1 2 3 4 5; do
        /usr/bin/time -f %M -o peak.txt "$@" >/dev/null
        cat peak.txt
    done | sort -n | awk '{ kib[NR] = $1 } END { printf "%.1f", kib[3] / 1024 }'
}

# compare NAME "VELMORA COMMAND" "SOX COMMAND": the commands as hyperfine runs them without a shell.
compare() {
    local name=$1 ours=$2 theirs=$3
    hyperfine -N --style none --warmup 2 --runs "$runs" --export-csv "$name.csv" "$ours" "$theirs" >/dev/null
    # Columns: command, mean, stddev, median, user, system, min, max (seconds).
    local medians
    medians=$(awk -F, 'NR > 1 { printf "%s ", $4 }' "$name.csv")
    read -r our_median their_median <<<"$medians"
    local our_peak their_peak
    # shellcheck disable=SC2086 # the commands are split into words on purpose, as hyperfine -N does
    our_peak=$(peak_memory $ours)
    # shellcheck disable=SC2086
    their_peak=$(peak_memory $theirs)
    awk -v name="$name" -v ours="$our_median" -v theirs="$their_median" -v runs="$runs" \
        -v our_peak="$our_peak" -v their_peak="$their_peak" 'BEGIN {
        ratio = ours / theirs
        printf "%s: velmora %.1f ms, sox %.1f ms (medians of %d runs); peak memory velmora %s MiB, sox %s MiB\n",
            name, ours * 1000, theirs * 1000, runs, our_peak, their_peak
        printf "velmora %s takes %.2fx the time of sox (target: at most 1x): %s\n",
            name, ratio, ratio <= 1 ? "met" : "NOT MET"
    }'
}

compare export "$velmora -q export long 0 /dev/null" "sox mono.wav -t f32 /dev/null"
compare export-resampled "$velmora -q export long 1 /dev/null" "sox mono22.wav -t f32 /dev/null rate -v 32000"
# shellcheck disable=SC2086
longest_peak=$(peak_memory $velmora -q export full 0 /dev/null --rate 44100)
awk -v peak="$longest_peak" 'BEGIN {
    printf "velmora export of the longest sample, resampled: peak memory %s MiB (target: at most 12 MiB): %s\n",
        peak, peak <= 12 ? "met" : "NOT MET"
}'
compare add-wav "$velmora -q --yes add-wav empty stereo.wav --output added" "sox stereo.wav -e mu-law -b 8 -c 1 out.raw"
