#!/bin/bash
# The main job's script (cmake/MainJob.cmake) with stand-ins for datagen,
# the launcher and the demos' steps, which log what they were asked:
#
#   RunMainJob.sh SOURCE_DIR
#
# - without a display "run" runs the steps, names the folders of their
#   pictures and prints the line that plays the game in a window;
# - with one it writes the game once into BINARY_DIR/game and starts the
#   launcher there on the SDL2 backend, and a second run keeps what the
#   player left there (the data is not written again); a launcher that
#   says the game did not start (110) fails the job;
# - "demos" runs the steps with a display too; a build without the SDL2
#   backend runs them and says why there is no window;
# - a step that fails fails the job.
set -u
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
bin=$scratch/bin
mkdir -p "$bin"
log=$scratch/log

cat > "$scratch/datagen" <<EOF
#!/bin/sh
echo "datagen \$*" >> '$log'
mkdir -p "\$2" && echo data > "\$2/data.txt"
EOF
cat > "$scratch/launcher" <<EOF
#!/bin/sh
echo "launcher in \$(pwd) backend \${GAME_BACKEND:-none}" >> '$log'
echo saved >> save.des
exit \${LAUNCHER_CODE:-0}
EOF
chmod +x "$scratch/datagen" "$scratch/launcher"
cat > "$scratch/steps.cmake" <<EOF
game_step([==[/bin/sh]==] [==[-c]==] [==[echo "step backend \${GAME_BACKEND:-none}" >> '$log' && mkdir -p shots && : > shots/a.tga && : > top.tga]==])
EOF
cat > "$scratch/failing.cmake" <<EOF
game_step([==[/bin/sh]==] [==[-c]==] [==[exit 3]==])
game_step([==[/bin/sh]==] [==[-c]==] [==[echo "after the failure" >> '$log']==])
EOF

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# job MODE HAVE_SDL STEPS [env assignments...]: runs the script; its output
# in $scratch/out, its exit code in $code.
job() {
    local mode=$1 sdl=$2 steps=$3
    shift 3
    : > "$log"
    env -u DISPLAY -u WAYLAND_DISPLAY GAME_BACKEND=sdl "$@" \
        cmake -DMODE="$mode" -DBINARY_DIR="$bin" -DSTEPS="$steps" -DHAVE_SDL="$sdl" \
              -DDATAGEN="$scratch/datagen" -DLAUNCHER="$scratch/launcher" \
              -P "$source_dir/cmake/MainJob.cmake" > "$scratch/out" 2>&1
    code=$?
    echo "--- $mode, SDL2 $sdl, $*: exit code $code"
    cat "$scratch/out"
}
logged() { grep -qF -- "$1" "$log"; }
said() { grep -qF -- "$1" "$scratch/out"; }

job run ON "$scratch/steps.cmake"
[ "$code" = 0 ] || fail "without a display the job failed"
logged "step backend none" || fail "without a display the steps did not run headless"
logged "launcher" && fail "without a display the launcher started"
said "shots/ (1)" || fail "the pictures' folder is not named"
said "top.tga" || fail "the picture at the top is not named"
said "cmake --build $bin --target run" || fail "the line that plays the game is not printed"

job run ON "$scratch/steps.cmake" WAYLAND_DISPLAY=wayland-0
[ "$code" = 0 ] || fail "with a display the job failed"
logged "datagen game $bin/game.new" || fail "the game's data was not written"
[ -f "$bin/game/data.txt" ] && [ ! -e "$bin/game.new" ] || fail "the game's data is not in $bin/game"
logged "launcher in $bin/game backend sdl" || fail "the launcher did not start in the game on SDL2"
logged "step" && fail "with a display the steps ran"

job run ON "$scratch/steps.cmake" DISPLAY=:0
[ "$code" = 0 ] || fail "the second run failed"
logged "datagen" && fail "the second run wrote the game's data again"
[ "$(cat "$bin/game/save.des" 2>/dev/null)" = "$(printf 'saved\nsaved')" ] ||
    fail "the player's files of the first run did not survive the second"

# A display named that the game cannot reach: the program said so and ended
# with 110, the launcher with it; the job fails, naming the code.
job run ON "$scratch/steps.cmake" DISPLAY=:0 LAUNCHER_CODE=110
[ "$code" != 0 ] || fail "a game that did not start did not fail the job"
said "launcher ended with 110" || fail "the job does not say that the game did not start"
# A window closed in a mission: the launcher's 1 is no fault of the job.
job run ON "$scratch/steps.cmake" DISPLAY=:0 LAUNCHER_CODE=1
[ "$code" = 0 ] || fail "the launcher's 1 failed the job"

job demos ON "$scratch/steps.cmake" DISPLAY=:0
logged "step backend none" || fail "demos did not run the steps headless"
logged "launcher" && fail "demos started the launcher"

job run OFF "$scratch/steps.cmake" DISPLAY=:0
logged "step backend none" || fail "without the SDL2 backend the steps did not run"
said "no SDL2 backend" || fail "without the SDL2 backend the job does not say why there is no window"

job demos ON "$scratch/failing.cmake"
[ "$code" != 0 ] || fail "a failing step did not fail the job"
logged "after the failure" && fail "the steps went on after a failure"

[ "$failures" = 0 ] || exit 1
echo "main job: every case held"
