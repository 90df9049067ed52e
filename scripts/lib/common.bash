# Sourced by every script of scripts/ first thing, with the script's own arguments:
#   . "$(dirname "$0")/lib/common.bash" "$@"
# --help (or -h) anywhere among them prints the script's usage, its header comment, and
# ends it there, before any set-up or build. JOBS, the number of jobs run at once (default:
# the processors), is checked and exported, so that the scripts a script runs take it too.

for zal_arg in "$@"; do
  case $zal_arg in
    -h | --help)
      # The comment lines after the #! line, up to the first line of code.
      sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$0"
      exit 0
      ;;
  esac
done
unset zal_arg

JOBS=${JOBS:-$(nproc)}
if ! [[ $JOBS =~ ^[1-9][0-9]*$ ]]; then
  echo "$(basename "$0"): JOBS=$JOBS is not a number of jobs: give a whole number from 1 up" >&2
  exit 2
fi
export JOBS
