# Sourced by wine_run and wine_desktop: Wine's settings for the tests, and the prefix in the
# build tree (never the user's home), made on first use.
#   zal_wine_prefix PREFIX
# Exit status 77 (CTest's skip) with the reason when Wine cannot start here;
# ZAL_REQUIRE_WINE=1 (CI sets it) turns that skip into a failure.

# How long anything the Windows tests wait for may take: a program that Wine starts, a
# window, a frame or a line of output, on a loaded machine with two processors.
zal_wait_seconds=${ZAL_WINE_WAIT_SECONDS:-90}

# Runs COMMAND... every tenth of a second until it succeeds; fails once zal_wait_seconds
# have passed without.
zal_wait_until() {
  local deadline=$((SECONDS + zal_wait_seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# What is on the display, on standard error, for a test that failed there: the visible
# windows with their frames, from the UI driver, and a screenshot saved as SHOT.
#   zal_describe_display NAME UI_DRIVER_EXE SHOT
zal_describe_display() {
  local name=$1 driver=$2 shot=$3
  {
    echo "$name: the windows on the display (handle, class, frame left top right bottom, owner, caption):"
    wine "$driver" --timeout 0 windows 2>&1 | sed 's/^/  /' || true
    if import -display "$DISPLAY" -window root "$shot" 2>/dev/null; then
      echo "$name: the display at the end: $shot"
    else
      echo "$name: no screenshot of the display (ImageMagick's import could not take one)"
    fi
  } >&2
}

cannot_start() {
  echo "$(basename "$0"): the Windows tests cannot run: $*" >&2
  if [ "${ZAL_REQUIRE_WINE:-0}" = 1 ]; then
    echo "$(basename "$0"): ZAL_REQUIRE_WINE=1, so this is a failure, not a skip" >&2
    exit 1
  fi
  echo "$(basename "$0"): skipped; scripts/setup installs Wine" >&2
  exit 77
}

zal_wine_prefix() {
  local prefix=$1
  command -v wine >/dev/null || cannot_start "Wine is not installed (no 'wine' on PATH)"
  export WINEPREFIX=$prefix WINEDEBUG=-all
  # No Mono and no Gecko: the tests need neither, and CI has no network to fetch them. No
  # menu builder: a Start-menu entry made in the prefix stays there, out of the desktop's
  # own menus in the user's home.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

  # One prefix is made once, however many tests start at the same time.
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    local log=$prefix.wineboot.log
    if ! DISPLAY= wineboot --init >"$log" 2>&1 || ! wineserver --wait >>"$log" 2>&1 \
        || [ ! -f "$prefix/system.reg" ]; then
      cannot_start "Wine could not make its prefix in $prefix: $(tail -n 3 "$log" | tr '\n' ' ')"
    fi
  fi
  # The user's Documents, where file dialogs start, a folder of the prefix: Wine links it
  # to the home folder, and a test that saves there would write into the user's home.
  local documents
  for documents in "$prefix"/drive_c/users/*/Documents; do
    [ -L "$documents" ] || continue
    rm -f "$documents" && mkdir "$documents" \
      || cannot_start "the prefix's $documents could not be made a folder of its own"
  done
  # Wine's own fonts in the prefix's Fonts folder, as a Windows system has its own: without
  # them Wine draws the dialogs in whatever the host has, and texts measure otherwise than
  # on Windows.
  local fonts=/usr/share/wine/fonts
  compgen -G "$fonts/*.ttf" >/dev/null \
    || cannot_start "Wine's own fonts are not installed (no $fonts/*.ttf; scripts/setup installs fonts-wine)"
  mkdir -p "$prefix/drive_c/windows/Fonts"
  cp -u "$fonts"/* "$prefix/drive_c/windows/Fonts/" \
    || cannot_start "Wine's fonts could not be copied into $prefix/drive_c/windows/Fonts"
  # The Wine server outlives the program, and what it prints (on a hang-up of a serial line
  # in that time, a dump of all its objects) goes to its own log, not to the test's standard
  # error. Running already, it stays as it is.
  wineserver --persistent=5 >>"$prefix.wineserver.log" 2>&1 || true
  exec 9>&-
}

# The environment in which a Windows program runs in LOCALE ("de_DE.UTF-8", "C") as a
# Windows user's language, as arguments of env in the array zal_locale_env: LANG set,
# LANGUAGE, LC_ALL and LC_MESSAGES unset. Wine 8 takes the language of the user interface
# (GetUserDefaultUILanguage) from the C library's locale of messages, and where the system
# has not compiled that locale it gives English without a word; a Debian system has only C
# and C.UTF-8 until one is generated. So a locale the system lacks is compiled here with
# localedef into FOLDER, once, and LOCPATH points there.
#   zal_wine_locale LOCALE FOLDER
zal_wine_locale() {
  local locale=$1 folder=$2 name charset
  zal_locale_env=(-u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LOCPATH "LANG=$locale")
  case $locale in C | C.* | POSIX) return 0 ;; esac
  # locale -a writes the codeset as glibc normalises it: de_DE.utf8.
  name=${locale%%.*}
  charset=${locale#*.}
  locale -a 2>/dev/null | grep -qix "$name.${charset//-/}" && return 0
  command -v localedef >/dev/null && [ -f "/usr/share/i18n/locales/$name" ] \
    || { echo "$(basename "$0"): the system has no locale $locale, and it cannot be made here (no localedef or no /usr/share/i18n/locales/$name; scripts/setup installs locales)" >&2; return 1; }
  mkdir -p "$folder"
  (
    flock 8
    if [ ! -d "$folder/$locale" ]; then
      rm -rf "$folder/$locale.new"
      localedef -i "$name" -f "$charset" "$folder/$locale.new" >"$folder/$locale.log" 2>&1 \
        && mv "$folder/$locale.new" "$folder/$locale" \
        || { echo "$(basename "$0"): localedef could not make $locale: $(tail -n 3 "$folder/$locale.log")" >&2; exit 1; }
    fi
  ) 8>"$folder.lock" || return 1
  zal_locale_env+=("LOCPATH=$folder")
}

# The text ZalConfig.exe shows for the English TEXT in LANGUAGE (the name of its catalogue
# beside the program: de, fr, qps; C for the English itself), as its catalogue gives it.
#   zal_translated BIN_DIR LANGUAGE TEXT
zal_translated() {
  if [ "$2" = C ]; then
    printf '%s\n' "$3"
    return
  fi
  python3 -c 'import gettext, sys; print(gettext.GNUTranslations(open(sys.argv[1], "rb")).gettext(sys.argv[2]))' \
    "$1/locale/$2/LC_MESSAGES/zalconfig.mo" "$3"
}
