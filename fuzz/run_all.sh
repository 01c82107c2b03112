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
# The targets are the programs build/fuzz/fuzz/*_fuzz (FUZZ_BUILD names
# another build directory); TARGET names limit the run to those. Each run
# starts from the tracked seeds (fuzz/corpus/<Name>) with an empty scratch
# corpus; its log, the inputs it added and what it found land in
# <build>/fuzz-run/<Name>/ (log, corpus/, found/). FUZZ_JOBS sets how many
# run at once (4).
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

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]] || [ "$1" -lt 1 ]; then
    echo "usage: $0 SECONDS [TARGET...]" >&2
    exit 2
fi
seconds=$1
shift

top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${FUZZ_BUILD:-$top/build/fuzz}" 2>/dev/null && pwd) || {
    echo "no build directory ${FUZZ_BUILD:-$top/build/fuzz}" >&2
    exit 2
}
jobs=${FUZZ_JOBS:-4}
out=$build/fuzz-run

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

names=()
if [ $# -gt 0 ]; then
    names=("$@")
else
    for program in "$build"/fuzz/*_fuzz; do
        [ -x "$program" ] && names+=("$(basename "$program" _fuzz)")
    done
fi
if [ ${#names[@]} -eq 0 ]; then
    echo "no fuzz targets in $build/fuzz (build them with -DGAME_FUZZ=ON)" >&2
    exit 2
fi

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
    if [ ! -x "$build/fuzz/${name}_fuzz" ]; then
        echo "no program $build/fuzz/${name}_fuzz" >&2
        exit 2
    fi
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
