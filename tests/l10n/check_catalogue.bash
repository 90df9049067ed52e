#!/usr/bin/env bash
# A catalogue is well-formed and complete: msgfmt --check takes it, its statistics name
# no untranslated or fuzzy entry, it translates every text of the template that the build
# extracted from the sources as they are now, and it keeps no text the sources no longer have.
#   check_catalogue.bash CATALOGUE.po BUILT.pot
set -euo pipefail
po=$1 pot=$2
stats=$(LC_ALL=C msgfmt --check --statistics --output-file=/dev/null "$po" 2>&1 | grep -v 'header field' || true)
echo "$stats"
if ! [[ $stats =~ ^[0-9]+\ translated\ messages?\.$ ]]; then
  echo "$po: not every entry is translated and final: $stats" >&2
  exit 1
fi
# Every text of the template has a translation here.
LC_ALL=C msgcmp "$po" "$pot"
# And nothing here that the sources dropped: a text in this catalogue alone, with the
# template counted twice, is in fewer than two of the three.
stale=$(LC_ALL=C msgcomm --unique --no-wrap --omit-header "$po" "$pot" "$pot" | grep '^msgid ' || true)
if [[ -n $stale ]]; then
  echo "$po: entries for texts the sources no longer have:" >&2
  echo "$stale" >&2
  exit 1
fi
