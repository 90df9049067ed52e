#!/usr/bin/env bash
# zalctl's bash completion, loaded as bash-completion loads it, asked as bash asks it.
#   completion_test.sh COMPLETION_FILE ZALCTL
set -uo pipefail
completion=$1
zalctl=$2
source /usr/share/bash-completion/bash_completion
source "$completion"
# compopt acts only inside a completion that bash runs; here it has nothing to do.
compopt() { :; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" && touch rack1.ini rack2.ini other.txt

failures=0
# expect "WORDS OF THE LINE" "the candidates, sorted, one blank between"
expect() {
    local line=$1 want=$2
    # The line split as readline splits it: blanks, and '=' as a word of its own.
    local spaced=${line//=/ = }
    read -ra COMP_WORDS <<<"$spaced"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    [[ $line == *"=" ]] && COMP_WORDS+=("")
    COMP_WORDS[0]=$zalctl
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$zalctl ${line#zalctl }"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _zalctl
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//')
    if [[ $got != "$want" ]]; then
        echo "FAIL: '$line': got '$got', want '$want'"
        failures=$((failures + 1))
    fi
}

devices=$(for d in /dev/ttyUSB* /dev/ttyACM* /dev/ttyS* /dev/serial/by-id/*; do [[ -e $d ]] && echo "$d"; done)
ports=$( (printf 'COM1\nCOM2\nCOM3\nCOM4\n'; echo "$devices") | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//')

expect "zalctl " "backups defaults ports probe read set undo verify write"
expect "zalctl -q s" "set"
expect "zalctl --port COM1 v" "verify"
expect "zalctl --port=COM1 s" "set"
expect "zalctl -p COM1 -p /dev/ttyUSB0 --json r" "read"
expect "zalctl --j" "--json"
expect "zalctl read --" "--dry-run --force --help --json --no-backup --port --quiet --trace --version"
expect "zalctl -p C" "COM1 COM2 COM3 COM4"
expect "zalctl --port COM" "COM1 COM2 COM3 COM4"
expect "zalctl --port=COM3" "COM3"
expect "zalctl -p " "$ports"
expect "zalctl set Beep" "BeepTime="
expect "zalctl set low" ""
expect "zalctl set Low" "LowBattLevel= LowBattSettle="
expect "zalctl -p COM1 set BeepTime=20s Short" "ShortPress="
expect "zalctl set BeepTime=" ""
expect "zalctl write r" "rack1.ini rack2.ini"
expect "zalctl -p COM2 verify " "- other.txt rack1.ini rack2.ini"
expect "zalctl read " ""
expect "zalctl -p COM1 undo r" "rack1.ini rack2.ini"

[[ $failures -eq 0 ]] && echo "every completion as expected"
exit $((failures > 0))
