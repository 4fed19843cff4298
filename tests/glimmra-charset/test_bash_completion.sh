#!/usr/bin/env bash
# Sources the tool's bash completion as bash-completion would, and asks it for the
# completions of command lines: each case gives the words, the last the one being
# completed, and what is offered for it.
# Usage: test_bash_completion.sh COMPLETION_FILE
set -uo pipefail
completion=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# shellcheck source=/dev/null
source "$completion" || { echo "FAIL: $completion does not load" >&2; exit 1; }
[[ $(complete -p glimmra-charset) == 'complete -F _glimmra_charset glimmra-charset' ]] ||
    { echo "FAIL: no completion is registered for glimmra-charset" >&2; exit 1; }

# Files to complete, in a folder of their own.
cd "$tmp" || exit 1
touch font.bdf font.pcf set.txt

# expect "OFFERED" WORD...: the words of the line, completed at the last one.
expect() {
    local want=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _glimmra_charset glimmra-charset "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
    if [[ $got != "$want" ]]; then
        echo "FAIL: '${COMP_WORDS[*]}' offers '$got', not '$want'" >&2
        failures=$((failures + 1))
    fi
}

expect 'check export import show' glimmra-charset ''
expect 'export' glimmra-charset ex
expect '--help --version' glimmra-charset --
expect 'font.bdf font.pcf' glimmra-charset import fo
expect 'font.bdf font.pcf set.txt' glimmra-charset check ''
expect 'set.txt' glimmra-charset show s
# show's second argument is a text, no file.
expect '' glimmra-charset show set.txt ''
expect '--baseline --crop --encoding --output --size --strict --verbose' \
    glimmra-charset import font.bdf --
expect '--size --strict' glimmra-charset import font.bdf --s
expect '--format --msb --name --order --output --scale' glimmra-charset export set.txt --
# Once the format is known, only its own options.
expect '--format --msb --name --order --output' glimmra-charset export set.txt --format c --
expect '--format --name --output' glimmra-charset export --format bdf set.txt --
expect '--format --output --scale' glimmra-charset export set.txt --format = png --
expect '' glimmra-charset check set.txt --
expect 'bdf c png' glimmra-charset export set.txt --format ''
expect 'bdf c png' glimmra-charset export set.txt --format =
expect 'png' glimmra-charset export set.txt --format = p
expect 'columns rows' glimmra-charset export set.txt --format c --order ''
expect 'first' glimmra-charset export set.txt --format c --msb f
expect 'ISO-8859-1 ISO-8859-15' glimmra-charset import font.bdf --encoding I
expect '0 1 2 3 4 5 6 7' glimmra-charset import font.bdf --baseline ''
# An option's value is no argument: the font is still the one file to complete.
expect 'font.bdf font.pcf' glimmra-charset import --size 8 f
expect 'set.txt' glimmra-charset import font.bdf -o s
expect '' glimmra-charset import font.bdf --size ''

[ "$failures" -eq 0 ] || { echo "FAIL: $failures completions are wrong" >&2; exit 1; }
echo "the completion of glimmra-charset offers what each command line allows"
