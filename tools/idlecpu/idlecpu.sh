#!/bin/sh
# idlecpu.sh [--settle SECONDS] SECONDS COMMAND [ARGUMENTS...]
#
# Starts COMMAND, lets it settle (1 s unless --settle says otherwise), then
# reads the process's CPU time (user + system, all threads: fields 14 and 15
# of /proc/PID/stat) at the start and at the end of SECONDS of wall time and
# prints the share of one core it used in between, in per cent. A program
# that only shows a still picture should stay far below one core: its waits
# sleep until something can change (the beam's next retrace, the next timer
# tick, host input). The command is ended with SIGTERM afterwards when it is
# still running; the script's exit status is 0 when the measurement was made.
#
# SECONDS is a decimal number above 0, the settling time one of 0 or more,
# each at most 86400 (a day): a word that is none, or no COMMAND, is a usage
# error, told in one line naming the word with the usage line after it,
# with exit status 2, before COMMAND is started. --help prints the usage
# line and ends with 0.
#
# For example, the video demo's still picture in a window under Xvfb:
#   Xvfb :22 & DISPLAY=:22 GAME_BACKEND=sdl \
#     tools/idlecpu/idlecpu.sh 5 build/release/tools/videodemo/videodemo /tmp/vd --seconds 8
set -eu

usage="usage: $0 [--settle SECONDS] SECONDS COMMAND [ARGUMENTS...]"

# A usage error: what was wrong, then the usage line; nothing was started.
refuse() {
    echo "$0: $1" >&2
    echo "$usage" >&2
    exit 2
}

# The most seconds of either: a day.
most=86400

# A decimal number of seconds as sleep takes it: digits, with a fraction
# where given; at most $most, and above 0 unless zero is allowed ("zero" as
# the second word). The whole part is compared as text first (leading zeros
# dropped, then by length), so that a number beyond the shell's arithmetic
# is refused, not misread.
is_seconds() {
    case $1 in
    '' | . | *[!0-9.]* | *.*.*) return 1 ;;
    esac
    whole=${1%%.*}
    fraction=${1#"$whole"}
    fraction=${fraction#.}
    whole=${whole#"${whole%%[!0]*}"}
    [ ${#whole} -le ${#most} ] || return 1
    whole=${whole:-0}
    case $fraction in
    *[1-9]*) [ "$whole" -lt "$most" ] || return 1 ;;
    *)
        [ "$whole" -le "$most" ] || return 1
        [ "$whole" -gt 0 ] || [ "${2:-}" = zero ] || return 1
        ;;
    esac
}

case ${1:-} in
--help | -h)
    echo "$usage"
    exit 0
    ;;
esac
settle=1
if [ "${1:-}" = "--settle" ]; then
    [ $# -ge 2 ] || refuse "--settle needs a number of seconds"
    is_seconds "$2" zero || refuse "--settle $2: not a number of seconds from 0 to $most"
    settle=$2
    shift 2
fi
[ $# -ge 1 ] || refuse "no SECONDS and no COMMAND"
is_seconds "$1" || refuse "$1: not a number of seconds above 0 and at most $most (the SECONDS before COMMAND)"
[ $# -ge 2 ] || refuse "no COMMAND after the SECONDS $1"
seconds=$1
shift

"$@" &
pid=$!

# CPU time of the process in clock ticks; fails once the process has ended
# (it is gone, or a zombie that the shell has not reaped yet).
cpu_ticks() {
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
    # The command name (field 2) may hold spaces: cut after its ")"; the
    # state is the next field.
    printf '%s\n' "$stat" | sed 's/^.*) //' | awk '$1 == "Z" { exit 1 } { print $12 + $13 }'
}

now() {
    date +%s.%N
}

sleep "$settle"
if ! t0=$(cpu_ticks 2>/dev/null); then
    echo "$0: the command ended while settling" >&2
    wait "$pid" || true
    exit 1
fi
w0=$(now)
sleep "$seconds"
if ! t1=$(cpu_ticks 2>/dev/null); then
    echo "$0: the command ended before the measurement did" >&2
    wait "$pid" || true
    exit 1
fi
w1=$(now)
hz=$(getconf CLK_TCK)

awk -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" -v hz="$hz" 'BEGIN {
    cpu = (t1 - t0) / hz
    wall = w1 - w0
    printf "cpu %.2f s in %.2f s of wall time: %.1f %% of one core\n", cpu, wall, 100 * cpu / wall
}'

if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
fi
wait "$pid" || true
