# Sourced after program_steps.bash by the tests of ZalConfig.exe's configuration files and
# backups: the system menu's items, the main dialog's number fields, zalsim's frames, and a
# file dialog answered as a user types a name.
#   field_texts                      the fields' texts, space-separated, in `fields` order
#   expect_fields TEXTS WHEN         the fields must show TEXTS (within the wait)
#   frames LOG                       how many frames zalsim logged
#   wait_frames LOG N                until zalsim logged N frames; exactly N
#   choose_file ITEM CAPTION NAME    the file dialog of system menu ITEM, owned by the main
#                                    dialog, NAME typed into it, its OK pressed; it must go
#   expect_one_message WHEN          the message box on top, with the program's caption and
#                                    owned by the main dialog: its text in $text; it is
#                                    answered, and no other may follow

# The system menu's items, as the program's resources number them.
save_to_file=0x20 open_file=0x30 open_backup=0x40
fields=(1002 1003 1004 1005 1006 1007 1008 1009 1010 1011 1012)

field_texts() {
  local got=() id
  for id in "${fields[@]}"; do got+=("$(drive text "$main" "$id")"); done
  echo "${got[*]}"
}
# Read again until they match or the wait is over: on a machine with two processors a
# field has been seen to read back empty once while it showed its value.
expect_fields() {
  local got
  fields_show() {
    got=$(field_texts)
    [ "$got" = "$1" ]
  }
  zal_wait_until fields_show "$1" || fail "$2: the fields show \"$got\", not \"$1\""
}
frames() { [ -f "$1" ] && wc -l <"$1" || echo 0; }
wait_frames() {
  enough() { [ "$(frames "$1")" -ge "$2" ]; }
  zal_wait_until enough "$1" "$2" || true
  [ "$(frames "$1")" = "$2" ] || fail "zalsim logged $(frames "$1") frames, not $2: $(cat "$1" 2>/dev/null)"
}
choose_file() {
  local item=$1 caption=$2 name=$3 dialog
  drive system-command "$main" "$item"
  dialog=$(drive find "$caption" "#32770") || fail "no \"$caption\" dialog appeared"
  expect owner "$dialog" -- "$main"
  drive choose-file "$dialog" "$name"
  drive wait-gone "$dialog"
}
expect_one_message() {
  local box
  box=$(drive message-box ZalConfig | head -n 1) || fail "$1: no message came"
  text=$(drive message-box ZalConfig | tail -n +3)
  expect owner "$box" -- "$main"
  drive click "$box" 1
  drive wait-gone "$box"
  drive --timeout 1500 message-box >/dev/null 2>&1 && fail "$1: more than one message came: $(drive message-box)"
  return 0
}
