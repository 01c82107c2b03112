#!/bin/bash
# Runs the README's fenced shell commands that need no window, as written,
# so that the README cannot drift from the programs.
#
#   RunReadmeCommands.sh README.md BUILD_DIR
#
# A fenced "sh" block (indented too) takes part when it calls one of the headless tools
# (datagen, runprogram, film, launcher). Its lines run in order in one shell
# with errexit, from a scratch directory that plays the top of the checkout:
# build/release there is a link to BUILD_DIR, and /tmp/ is the scratch's own
# tmp/. Lines that open a window (GAME_BACKEND=sdl) are left out. Every line
# must end by itself with exit code 0; the first failure ends the test.
set -u
readme=$1
build=$(cd "$2" && pwd)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
top=$scratch/top
mkdir -p "$top/build" "$scratch/tmp"
ln -s "$build" "$top/build/release"

# The blocks, one file each: lines ending in a backslash are joined first.
awk -v out="$scratch/block" '
    /^[[:space:]]*```sh[[:space:]]*$/ { inside = 1; n++; file = out n; printf "" > file; next }
    /^[[:space:]]*```/ && inside      { inside = 0; close(file); next }
    inside {
        line = pending $0
        if (line ~ /\\$/) { pending = substr(line, 1, length(line) - 1); next }
        pending = ""
        print line >> file
    }
' "$readme"

tools='build/release/(tools/(datagen/datagen|runprogram/runprogram|film/film)|launcher/launcher)'
ran=0
seen=""
for block in "$scratch"/block*; do
    [ -e "$block" ] || continue
    grep -Eq "$tools" "$block" || continue
    script=$scratch/script.sh
    {
        echo "cd '$top'"
        echo 'set -ex'
        sed -e "s#/tmp/#$scratch/tmp/#g" -e 's/^.*GAME_BACKEND=sdl.*$/# a window, left out: &/' "$block"
    } > "$script"
    echo "=== README block $(basename "$block"):"
    cat "$block"
    if ! env -u GAME_BACKEND -u GAME_KEYS bash "$script"; then
        echo "FAILED: a README command above did not end with exit code 0"
        exit 1
    fi
    for t in datagen runprogram film launcher; do
        grep -Eq "build/release/[a-z/]*/$t( |$)" "$block" && seen="$seen $t"
    done
    ran=$((ran + 1))
done

# Each tool is shown at least once: a README that lost its examples fails.
for t in datagen runprogram film launcher; do
    case " $seen " in
    *" $t "*) ;;
    *) echo "FAILED: no README command runs $t"; exit 1 ;;
    esac
done
echo "README: $ran blocks of commands ran"
