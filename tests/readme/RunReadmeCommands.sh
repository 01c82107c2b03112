#!/bin/bash
# Runs the README's fenced shell commands that need no window, as written,
# so that the README cannot drift from the programs.
#
#   RunReadmeCommands.sh README.md BUILD_DIR
#
# A fenced "sh" block (indented too) takes part when it runs a program of
# the build (build/release/...); the two commands at the top (install and
# build, the tests) do not. Its lines run in order in one shell with
# errexit, from a scratch directory that plays the top of the checkout:
# build/release there is a link to BUILD_DIR, tools/ a link to the tree's
# tools (its scripts), and /tmp/ is the scratch's own tmp/. Lines that open
# a window (GAME_BACKEND=sdl) are left out, unless they start a display of
# their own (xvfb-run). Every line must end by itself with exit code 0, and
# a block must leave nothing at the top of the checkout: the first failure
# ends the test.
set -u
readme=$1
build=$(cd "$2" && pwd)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
top=$scratch/top
mkdir -p "$top/build" "$scratch/tmp"
ln -s "$build" "$top/build/release"
ln -s "$(cd "$(dirname "$readme")" && pwd)/tools" "$top/tools"

# The blocks, one file each: lines ending in a backslash are joined first.
awk -v out="$scratch/block" '
    /^[[:space:]]*```sh[[:space:]]*$/ { inside = 1; n++; file = sprintf("%s%03d", out, n); printf "" > file; next }
    /^[[:space:]]*```/ && inside      { inside = 0; close(file); next }
    inside {
        line = pending $0
        if (line ~ /\\$/) { pending = substr(line, 1, length(line) - 1); next }
        pending = ""
        print line >> file
    }
' "$readme"

ran=0
seen=""
for block in "$scratch"/block*; do
    [ -e "$block" ] || continue
    grep -q "build/release/" "$block" || continue
    script=$scratch/script.sh
    {
        echo "cd '$top'"
        echo 'set -ex'
        sed -e "s#/tmp/#$scratch/tmp/#g" \
            -e '/xvfb-run/!s/^.*GAME_BACKEND=sdl.*$/# a window, left out: &/' "$block"
    } > "$script"
    echo "=== README block $(basename "$block"):"
    cat "$block"
    if ! env -u GAME_BACKEND -u GAME_KEYS bash "$script"; then
        echo "FAILED: a README command above did not end with exit code 0"
        exit 1
    fi
    # What a command writes goes into a directory it names, never into the
    # checkout itself.
    left=$(ls -A "$top" | grep -vx -e build -e tools)
    if [ -n "$left" ] || [ "$(ls -A "$top/build")" != release ]; then
        echo "FAILED: the block left files at the top of the checkout:" $left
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
