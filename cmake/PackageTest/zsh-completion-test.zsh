#!/usr/bin/env zsh
# zsh-completion-test.zsh COMPLETION_DIR WORK_DIR
# Loads velmora's installed zsh completion from COMPLETION_DIR into an interactive zsh on a pseudo-terminal,
# presses Tab after the words of each case in a scratch folder of pairs and sounds, and compares what the
# completion offered (every match handed to compadd) with the matches expected, in any order.
zmodload zsh/zpty || exit 1
mkdir -p $2 && cd $2 || exit 1
rm -rf -- *(N)
mkdir -p card sounds/more
touch sounds/kick.wav sounds/Bass.WAV sounds/notes.txt plot.svg

zpty shell zsh -f -i
zpty -w shell "PROMPT='> '; fpath=($1 \$fpath); autoload -U compinit; compinit -u -D"
zpty -w shell 'compadd() { local -a hits; builtin compadd -A hits "$@"; print -rl -- "<hit>"${^hits}; builtin compadd "$@"; }'
# Ctrl-X Ctrl-T completes the line as Tab does, then prints a marker and clears the line: keys typed after
# Tab could cut the completion short.
zpty -w shell 'complete-and-mark() { zle complete-word; zle -I; print -r -- "<""done"">"; zle kill-whole-line; }'
zpty -w shell 'zle -N complete-and-mark; bindkey "^X^T" complete-and-mark; print -r -- "<""ready"">"'

# Reads what the shell prints up to the marker <$1>; the matches offered on the way are left in hits. The
# echo of a command has the marker in pieces, and the shell may draw escapes before its output.
typeset -a hits
read_to() {
    local line
    hits=()
    while zpty -r shell line; do
        [[ $line == *'<'$1'>'* ]] && return
        [[ $line == *'<hit>'* ]] && hits+=(${${line#*<hit>}%%$'\r'*})
    done
}
read_to ready

failures=0
check() {
    local expected=$1 typed=$2
    zpty -w -n shell "$typed"$'\x18\x14'
    read_to done
    local actual=${(j:|:)${(ou)hits}}
    if [[ $actual != $expected ]]; then
        print -u2 -r -- "velmora completion of [$typed]: got [$actual], expected [$expected]"
        ((failures++))
    fi
}

check "add-index|add-multisample|add-wav" "velmora ad"
check "--unknown-fields" "velmora set card --unk"
check "indices|multisamples|samples" "velmora list card "
check "Reverse" "velmora set card sample 0 Rev"
check "false|true" "velmora set card sample 0 Reverse="
check "TopKey" "velmora set card index 0 1 Top"
check "FormatId|MakerId" "velmora set card header "
check "Unknown1|Unknown2" "velmora set --unknown-fields card header Unk"
check "ConstantPitch" "velmora add-index card 0 Const"
check "card|sounds" "velmora info "
# _files offers the folder typed so far as well.
check "Bass.WAV|kick.wav|more|sounds" "velmora add-wav card sounds/"
check "card|plot.svg|sounds" "velmora waveform card 0 --svg "

zpty -d shell
if ((failures > 0)); then
    print -u2 "$failures completion cases failed"
    exit 1
fi
