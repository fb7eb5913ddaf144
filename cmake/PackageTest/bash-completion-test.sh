#!/usr/bin/env bash
# bash-completion-test.sh COMPLETION WORK_DIR
# Sources velmora's installed bash completion and calls its function as bash does on Tab, with COMP_WORDS
# split as bash splits them (at "="), in a scratch folder of pairs, sounds and other files; each case names
# the words typed and the completions expected, in any order.
set -uo pipefail

source "$1" || exit 1
mkdir -p "$2" && cd "$2" || exit 1
rm -rf -- *
mkdir -p pair sounds/more
touch sounds/kick.wav sounds/Bass.WAV "sounds/pad one.wav" sounds/notes.txt sounds/lead.sf2 plot.svg

failures=0
check() {
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _velmora
    local actual
    actual=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd '|')
    if [[ $actual != "$expected" ]]; then
        echo "velmora completion of [$*]: got [$actual], expected [$expected]" >&2
        failures=$((failures + 1))
    fi
}

# Commands, the program's options and a command's own.
check "add-index|add-multisample|add-wav" velmora ad
check "--quiet" velmora --qu
check "--unknown-fields" velmora set pair --unk
check "export|export-instrument" velmora help exp
# DIR is a folder; a value after an option that takes a folder too.
check "pair|sounds" velmora info ""
check "pair|sounds" velmora set pair --output ""
check "sounds" velmora set pair --output = so
# The words a value is checked against.
check "sample" velmora set pair sa
check "indices" velmora list pair in
check "Offset1|Offset2|Offset3|Offset4|Offset5|Offset6|Offset7|Offset8" velmora play pair 0 --from Off
# The properties set takes, by the row's kind, once the row's numbers are typed.
check "" velmora set pair index 0 ""
check "TopKey=" velmora set pair index 0 1 Top
check "Name=|OffsetCount=" velmora set pair multisample 2 ""
check "Offset1Address=" velmora copy pair sample 3 Offset1
check "ConstantPitch=" velmora add-index pair 0 Const
check "" velmora set pair header Unk
check "Unknown1=|Unknown2=" velmora set --unknown-fields pair header Unk
check "true" velmora set pair sample 0 Reverse = t
check "=false|=true" velmora set pair sample 0 OneShot =
check "" velmora set pair sample 0 Name = ""
# WAVE files and the folders on the way to them, where WAVE files are asked for.
check "sounds/Bass.WAV|sounds/kick.wav|sounds/more|sounds/pad one.wav" velmora add-wav pair sounds/
check "sounds/Bass.WAV|sounds/kick.wav|sounds/more|sounds/pad one.wav" velmora add-wav --at 2 pair sounds/k sounds/
check "pair|plot.svg|sounds" velmora waveform pair 0 --svg ""

if ((failures > 0)); then
    echo "$failures completion cases failed" >&2
    exit 1
fi
