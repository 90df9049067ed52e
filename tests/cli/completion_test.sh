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
# "COM1 COM2 ..." followed by the devices, sorted as expect() sorts.
ports_with() { (printf '%s\n' "$@"; echo "$devices") | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'; }

# No profile: the four built-in names.
export XDG_CONFIG_HOME=$dir/no-config
expect "zalctl " "backups defaults get help params ports probe read set undo verify write"
expect "zalctl -q s" "set"
expect "zalctl --port COM1 v" "verify"
expect "zalctl --port=COM1 s" "set"
expect "zalctl -p COM1 -p /dev/ttyUSB0 --json r" "read"
expect "zalctl --j" "--json"
expect "zalctl -p C" "COM1 COM2 COM3 COM4"
expect "zalctl --port COM" "COM1 COM2 COM3 COM4"
expect "zalctl --port=COM3" "COM3"
expect "zalctl -p " "$(ports_with COM1 COM2 COM3 COM4)"

# Each command's own options: --dry-run and --no-backup for the writes only, --force for
# undo only, no --port where no
# device is used; before the command, every option.
expect "zalctl --" "--dry-run --force --help --json --no-backup --port --quiet --trace --version"
expect "zalctl read --" "--help --json --port --quiet --trace --version"
expect "zalctl -p COM1 verify x.ini --" "--help --json --port --quiet --trace --version"
expect "zalctl set --" "--dry-run --help --json --no-backup --port --quiet --trace --version"
expect "zalctl undo --" "--dry-run --force --help --json --no-backup --port --quiet --trace --version"
expect "zalctl --json write --d" "--dry-run"
expect "zalctl write -" "- --dry-run --help --json --no-backup --port --quiet --trace --version -h -n -p -q"
expect "zalctl defaults --" "--help --json --quiet --trace --version"
expect "zalctl ports --p" ""
expect "zalctl probe --d" ""

# Parameter names, matched in any case.
expect "zalctl set Beep" "BeepTime="
expect "zalctl set low" "LowBattLevel= LowBattSettle="
expect "zalctl set BEEPT" "BeepTime="
expect "zalctl -p COM1 set BeepTime=20s short" "ShortPress="
expect "zalctl set BeepTime=" ""
expect "zalctl set x" ""
expect "zalctl -p COM1 get boot" "BootTime"
expect "zalctl help u" "undo"
expect "zalctl help undo " ""

expect "zalctl write r" "rack1.ini rack2.ini"
expect "zalctl -p COM2 verify " "- other.txt rack1.ini rack2.ini"
expect "zalctl read " ""
expect "zalctl -p COM1 undo r" "rack1.ini rack2.ini"

# The COM names of [Ports] in the profile (section and names in any case, CR LF lines),
# beyond COM4 too; those of other sections are not ports.
export XDG_CONFIG_HOME=$dir/config
mkdir -p "$XDG_CONFIG_HOME"
printf '[Other]\nCOM9=/dev/ttyUSB9\n[ports]\ncom12 = /dev/ttyUSB3\r\nCOM7=/dev/serial/by-id/x\nCOM2=/dev/ttyUSB0\n[Next]\nCOM8=/dev/ttyUSB8\n' \
    >"$XDG_CONFIG_HOME/ZalConfig.INI"
expect "zalctl -p C" "COM1 COM12 COM2 COM3 COM4 COM7"
expect "zalctl --port COM1" "COM1 COM12"
expect "zalctl -p " "$(ports_with COM1 COM2 COM3 COM4 COM7 COM12)"
# Without XDG_CONFIG_HOME, the profile is in ~/.config.
(
    unset XDG_CONFIG_HOME
    export HOME=$dir
    mv "$dir/config" "$dir/.config"
    expect "zalctl -p COM1" "COM1 COM12"
    exit $failures
) || failures=$((failures + 1))

[[ $failures -eq 0 ]] && echo "every completion as expected"
exit $((failures > 0))
