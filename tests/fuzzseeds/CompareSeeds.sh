#!/bin/bash
# The tracked seed corpora are what the seed writer writes now:
#
#   CompareSeeds.sh FUZZSEEDS CORPUS_ROOT
#
# runs FUZZSEEDS into a scratch directory and compares every file it writes
# with the file of the same name under CORPUS_ROOT (fuzz/corpus), byte for
# byte. A file that differs or is missing there fails, with its name: run
# `fuzzseeds fuzz/corpus` and commit what it wrote. Files of the corpora
# that the writer does not name (inputs kept from fuzzer runs) are not
# looked at. The scratch directory and the writer's log go whatever the
# outcome.
set -u
fuzzseeds=$1
corpus=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/fuzzseeds-XXXXXX") || exit 1
log=$scratch.log
trap 'rm -rf "$scratch" "$log"' EXIT
if ! "$fuzzseeds" "$scratch" >"$log" 2>&1; then
    cat "$log"
    echo "CompareSeeds.sh: $fuzzseeds failed" >&2
    exit 1
fi
written=0
parted=0
while IFS= read -r -d '' file; do
    name=${file#"$scratch"/}
    written=$((written + 1))
    if [ ! -f "$corpus/$name" ]; then
        echo "not in the corpus: $name"
        parted=$((parted + 1))
    elif ! cmp -s "$file" "$corpus/$name"; then
        echo "differs from the corpus: $name"
        parted=$((parted + 1))
    fi
done < <(find "$scratch" -type f -print0 | sort -z)
if [ "$written" -eq 0 ]; then
    echo "CompareSeeds.sh: $fuzzseeds wrote nothing" >&2
    exit 1
fi
if [ "$parted" -ne 0 ]; then
    echo "$parted of $written seed files part from $corpus: run fuzzseeds on it and commit what it writes" >&2
    exit 1
fi
echo "$written seed files as in $corpus"
