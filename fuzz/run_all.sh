#!/bin/bash
# Runs every fuzz target from its seeds for SECONDS each, four at a time,
# and prints for each the inputs it ran, the inputs a second and what it
# found; exits with 1 when any target found something. Each target runs on
# one core; on a busy machine it gets less than a core, so the inputs are
# also given per second of the processor time it had (user and system),
# which is its rate on a core of its own.
#
#   fuzz/run_all.sh SECONDS [TARGET...]
#
# SECONDS is a whole number from 1 to 2147483647. The targets are the
# programs build/fuzz/fuzz/*_fuzz (FUZZ_BUILD names another build
# directory); TARGET names limit the run to those, each named once. Each
# run starts from the tracked seeds (fuzz/corpus/<Name>) with an empty
# scratch corpus; its log, the inputs it added and what it found land in
# <build>/fuzz-run/<Name>/ (log, corpus/, found/). FUZZ_JOBS sets how many
# run at once (4; 1 to 1000).
#
# Every word, and FUZZ_JOBS, is read before anything is made or started: a
# word it cannot use (SECONDS that are no whole number in range, a TARGET
# that names no program of the build or holds a "/") is told in one line
# naming it, with the usage after it, and exit code 2. --help prints the
# usage and ends with 0.
#
# The targets' scratch files go into one folder of the run (FUZZ_SCRATCH,
# fuzz/FuzzInput.h), which goes when the run ends, however it ends: a target
# removes its own when it ends and when SIGINT or SIGTERM stops it, but not
# when it crashes. Ctrl+C or SIGTERM stops the run: the targets still
# running get SIGINT (libFuzzer prints its statistics), and the run ends
# once they have. -m: each target runs in a process group of its own, so
# that the run passes a stop on to the targets it started, and only to
# those (Ctrl+C on the terminal reaches this script alone).
set -u -m

usage="usage: $0 SECONDS [TARGET...]   (SECONDS 1 to 2147483647; FUZZ_JOBS 1 to 1000)"

# A word it cannot use: one line naming it, then the usage; nothing was
# made or started.
refuse() {
    echo "$0: $1" >&2
    echo "$usage" >&2
    exit 2
}

# A whole number in decimal digits alone, from $2 to $3, into $number. The
# digits are compared as text first (leading zeros dropped, then by
# length), so that a number beyond bash's 64-bit arithmetic is refused, not
# misread, and one with leading zeros is not read as octal.
whole() {
    local digits=$1
    [[ $digits =~ ^[0-9]+$ ]] || return 1
    digits=${digits#"${digits%%[!0]*}"}
    digits=${digits:-0}
    [ ${#digits} -le ${#3} ] && [ "$digits" -ge "$2" ] && [ "$digits" -le "$3" ] || return 1
    number=$digits
}

# Every word, and FUZZ_JOBS, is read before anything is made or started.
case ${1:-} in
--help | -h)
    echo "$usage"
    exit 0
    ;;
esac
[ $# -ge 1 ] || refuse "no SECONDS"
# libFuzzer reads -max_total_time into an int.
whole "$1" 1 2147483647 || refuse "$1: not a whole number of seconds from 1 to 2147483647"
seconds=$number
shift
whole "${FUZZ_JOBS:-4}" 1 1000 || refuse "FUZZ_JOBS=${FUZZ_JOBS:-}: not a whole number of targets at once from 1 to 1000"
jobs=$number

top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${FUZZ_BUILD:-$top/build/fuzz}" 2>/dev/null && pwd) || {
    echo "$0: no build directory ${FUZZ_BUILD:-$top/build/fuzz}" >&2
    exit 2
}
out=$build/fuzz-run

names=()
if [ $# -gt 0 ]; then
    names=("$@")
else
    for program in "$build"/fuzz/*_fuzz; do
        [ -x "$program" ] && names+=("$(basename "$program" _fuzz)")
    done
fi
if [ ${#names[@]} -eq 0 ]; then
    echo "$0: no fuzz targets in $build/fuzz (build them with -DGAME_FUZZ=ON)" >&2
    exit 2
fi
# Each TARGET a program of the build, by its name (no path: the name also
# names its folder below fuzz-run/, which the run clears), named once (two
# runs of one target would share that folder).
declare -A named=()
for name in "${names[@]}"; do
    [[ $name != */* ]] || refuse "$name: a target is named by its name alone (it names the folder the run clears)"
    [ -x "$build/fuzz/${name}_fuzz" ] || refuse "$name: no fuzz target (no program $build/fuzz/${name}_fuzz)"
    [ -z "${named[$name]:-}" ] || refuse "$name: a target named twice"
    named[$name]=1
done

shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$shm/undersea-fuzz-run.XXXXXX") || {
    echo "no scratch folder in $shm" >&2
    exit 2
}
# Absolute (TMPDIR may be relative): the targets resolve FUZZ_SCRATCH where
# they start, the script removes it from here.
scratch=$(cd "$scratch" && pwd)
export FUZZ_SCRATCH=$scratch

# The process groups of the runs still going (a run's group is its
# subshell's process id). However the script ends, they get SIGINT and are
# waited for, and the scratch folder goes.
declare -A live=()
finish() {
    trap '' INT TERM
    for group in "${!live[@]}"; do
        kill -INT -- "-$group" 2>/dev/null
    done
    wait
    rm -rf "$scratch"
}
trap finish EXIT
trap 'echo "stopped" >&2; exit 130' INT
trap 'echo "stopped" >&2; exit 143' TERM

# One target: a fresh scratch corpus and found/ folder, absolute paths
# throughout (some targets work in a directory of their own), one core. Each
# run has a corpus of its own that no other run writes into, so libFuzzer
# need not look through it every second for inputs that others added
# (-reload=0): a growing corpus made that look cost ever more.
run_one() {
    local name=$1 dir=$out/$1
    rm -rf "$dir"
    mkdir -p "$dir/corpus" "$dir/found"
    local TIMEFORMAT='%U %S'
    {
        time "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -print_final_stats=1 -timeout=60 -reload=0 \
            -artifact_prefix="$dir/found/" "$dir/corpus" "$top/fuzz/corpus/$name" >"$dir/log" 2>&1
        echo $? >"$dir/status"
    } 2>"$dir/cpu"
}

echo "fuzzing ${#names[@]} targets for $seconds s each, $jobs at a time (load $(cut -d' ' -f1-3 /proc/loadavg))"
running=0
for name in "${names[@]}"; do
    run_one "$name" &
    live[$!]=1
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n -p finished
        unset "live[$finished]"
        running=$((running - 1))
    fi
done
wait
live=()

found=0
printf '%-20s %8s %9s %9s  %s\n' target inputs "inputs/s" "per cpu-s" result
for name in "${names[@]}"; do
    dir=$out/$name
    inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log")
    cpu=$(awk '{print $1 + $2}' "$dir/cpu")
    per_cpu=$(awk -v n="${inputs:-0}" -v c="$cpu" 'BEGIN { if (c > 0) printf "%.1f", n / c; else print "?" }')
    artifacts=$(find "$dir/found" -type f | sort)
    if [ -n "$artifacts" ] || [ "$(cat "$dir/status")" != 0 ]; then
        found=1
        result="FOUND (exit $(cat "$dir/status")): $(grep -m1 -E 'ERROR|runtime error|deadly signal|timeout' "$dir/log")"
        for artifact in $artifacts; do
            result="$result"$'\n'"$(printf '%-20s %8s %9s %9s  %s' '' '' '' '' "$artifact")"
        done
    else
        result=clean
    fi
    printf '%-20s %8s %9s %9s  %s\n' "$name" "${inputs:-?}" "${rate:-?}" "$per_cpu" "$result"
done
echo "logs, corpora and findings: $out/<target>/"
exit $found
