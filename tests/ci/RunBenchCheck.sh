#!/bin/bash
# CI's check of the benchmark program's run (.ci/benchcheck) with a
# stand-in program, which lists the names it is given and writes the
# results it is given, as the benchmark library does:
#
#   RunBenchCheck.sh SOURCE_DIR
#
# The check passes only when every benchmark listed has its result, names
# compared whole; a program that ended early with exit code 0 (results
# missing, the file cut short), a skip without a reason, a failing program
# and a file left in the temporary directory fail it, and its message names
# what is missing.
set -u
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
standin=$scratch/bench
cat > "$standin" <<'EOF'
#!/bin/sh
# --benchmark_list_tests: the names of $STANDIN_LIST; otherwise the results
# of $STANDIN_JSON into the --benchmark_out file, then exit $STANDIN_CODE.
for a in "$@"; do
    case $a in
    --benchmark_list_tests) cat "$STANDIN_LIST"; exit 0 ;;
    --benchmark_out=*) out=${a#--benchmark_out=} ;;
    esac
done
cp "$STANDIN_JSON" "$out"
if [ -n "${STANDIN_LEAVE:-}" ]; then : > "$TMPDIR/$STANDIN_LEAVE"; fi
exit "${STANDIN_CODE:-0}"
EOF
chmod +x "$standin"

printf '%s\n' BM_Copy BM_Fill/256/1 BM_Fill/2000/8 BM_Sound > "$scratch/list"

# A result object as the library writes it (with its error fields when the
# benchmark skipped itself).
result() {
    local name=$1 error=${2-}
    printf '    {\n      "name": "%s",\n      "run_name": "%s",\n      "run_type": "iteration",\n' "$name" "$name"
    if [ -n "${2+set}" ]; then
        printf '      "error_occurred": true,\n      "error_message": "%s",\n' "$error"
    fi
    printf '      "iterations": 10,\n      "time_unit": "ns"\n    }'
}
# results FILE NAME...: a whole file; a name "NAME=REASON" skipped itself.
results() {
    local file=$1 first=1
    shift
    {
        printf '{\n  "context": {\n    "host_name": "ci",\n    "library_build_type": "release"\n  },\n'
        printf '  "benchmarks": [\n'
        for n in "$@"; do
            [ "$first" = 1 ] || printf ',\n'
            first=0
            case $n in
            *=*) result "${n%%=*}" "${n#*=}" ;;
            *) result "$n" ;;
            esac
        done
        printf '\n  ]\n}\n'
    } > "$file"
}

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# check NAME JSON [env assignments...]: runs the check; its output in
# $scratch/out, its exit code in $code.
check() {
    local name=$1 json=$2
    shift 2
    env STANDIN_LIST="$scratch/list" STANDIN_JSON="$json" "$@" \
        sh "$source_dir/.ci/benchcheck" "$standin" --benchmark_min_time=0.01 > "$scratch/out" 2>&1
    code=$?
    echo "--- $name: exit code $code"
    cat "$scratch/out"
}
said() { grep -qF -- "$1" "$scratch/out"; }

results "$scratch/all.json" BM_Copy BM_Fill/256/1 BM_Fill/2000/8 BM_Sound
check "every benchmark ran" "$scratch/all.json"
[ "$code" = 0 ] || fail "a whole run failed the check"
said "every one of the 4 benchmarks listed has its result" || fail "a whole run was not counted"

# The program ended inside the third benchmark with exit code 0: the file
# holds the first two, or is cut short in the middle of its results.
results "$scratch/early.json" BM_Copy BM_Fill/256/1
check "ended early" "$scratch/early.json"
[ "$code" != 0 ] || fail "a run that ended early passed"
said "no result: BM_Fill/2000/8" && said "no result: BM_Sound" || fail "the missing benchmarks are not named"
said "no result: BM_Copy" && fail "a benchmark that ran is named missing"
head -c 150 "$scratch/all.json" > "$scratch/cut.json"
check "file cut short" "$scratch/cut.json"
[ "$code" != 0 ] || fail "a file cut short passed"
said "no result: BM_Fill/256/1" || fail "the benchmarks missing from a file cut short are not named"
check "no results" /dev/null
[ "$code" != 0 ] || fail "a run without results passed"
said "no result: BM_Copy" || fail "the benchmarks of a run without results are not named"

# Names are compared whole, arguments included.
results "$scratch/args.json" BM_Copy BM_Fill/256/10 BM_Fill/2000/8 BM_Sound
check "other arguments" "$scratch/args.json"
[ "$code" != 0 ] || fail "a result of other arguments passed for the one listed"
said "no result: BM_Fill/256/1" || fail "the benchmark of the arguments listed is not named"

# A benchmark that skipped itself with its reason ran; without one it did not.
results "$scratch/skipped.json" BM_Copy BM_Fill/256/1 BM_Fill/2000/8 "BM_Sound=no sound driver"
check "skipped with a reason" "$scratch/skipped.json"
[ "$code" = 0 ] || fail "a benchmark skipped with its reason failed the check"
said "skipped: BM_Sound: no sound driver" || fail "the skip's reason is not shown"
results "$scratch/silent.json" BM_Copy BM_Fill/256/1 BM_Fill/2000/8 "BM_Sound="
check "skipped without a reason" "$scratch/silent.json"
[ "$code" != 0 ] || fail "a skip without a reason passed"
said "skipped without a reason: BM_Sound" || fail "the skip without a reason is not named"

check "failing program" "$scratch/all.json" STANDIN_CODE=3
[ "$code" != 0 ] || fail "a failing program passed"
said "ended with exit code 3" || fail "the program's exit code is not named"

check "a file left behind" "$scratch/all.json" STANDIN_LEAVE=bench-font.fnt
[ "$code" != 0 ] || fail "a file left in the temporary directory passed"
said "bench-font.fnt" || fail "the file left behind is not named"

# Nothing of the check's own is left in the temporary directory.
mkdir "$scratch/tmp"
check "its own files" "$scratch/all.json" TMPDIR="$scratch/tmp"
[ -z "$(ls -A "$scratch/tmp")" ] || fail "the check left files behind"

[ "$failures" = 0 ] || exit 1
echo "benchmark check: every case held"
