#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Moxidel and runs its demo, tests or benchmarks.
#   ./run.sh demo    build, then run the main job on its built-in default
#   ./run.sh test    build, then pass every test (optimised, ASan+UBSan and TSan builds)
#   ./run.sh bench   build, then run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
JOBS=$(nproc 2>/dev/null || echo 2)

PACKAGES=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsndfile1-dev)

ensure_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "run.sh: installing ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# configure_and_build DIR [cmake options...]
configure_and_build() {
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
}

build_release() {
    configure_and_build "$ROOT/build/release" -DCMAKE_BUILD_TYPE=Release
    ship "$ROOT/build/release"
}

# Copies what we ship into dist/.
ship() {
    local dir=$1
    mkdir -p "$ROOT/dist/bin" "$ROOT/dist/linux-x86_64"
    for tool in "$dir"/bin/*; do
        [ -x "$tool" ] && cp -f "$tool" "$ROOT/dist/bin/"
    done
    cp -f "$dir/plugin/moxidel.so" "$ROOT/dist/linux-x86_64/moxidel.so"
}

run_ctest() {
    local dir=$1
    shift
    (cd "$dir" && ctest --output-on-failure -j "$JOBS" "$@")
}

cmd_test() {
    ensure_packages
    build_release
    echo "== optimised build"
    run_ctest "$ROOT/build/release"

    echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
    configure_and_build "$ROOT/build/asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMOXIDEL_SANITIZE=address,undefined -DMOXIDEL_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_ctest "$ROOT/build/asan"

    echo "== ThreadSanitizer build (tests that run threads)"
    configure_and_build "$ROOT/build/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMOXIDEL_SANITIZE=thread -DMOXIDEL_BENCH=OFF
    TSAN_OPTIONS=halt_on_error=1 run_ctest "$ROOT/build/tsan" -R Concurrent
}

cmd_demo() {
    ensure_packages
    build_release
    local out="$ROOT/out/demo" bin="$ROOT/dist/bin"
    mkdir -p "$out"
    echo "The plug-in: $ROOT/dist/linux-x86_64/moxidel.so"
    for dll in "$ROOT"/dist/windows-*/Moxidel.dll; do
        [ -f "$dll" ] && echo "The plug-in: $dll"
    done
    "$bin/moxidel-demo-phrase" "$out/phrase.wav"
    echo "$out/phrase.wav  (the dry phrase: plucks and clicks)"
    # name | what it shows | renderer options
    local settings=(
        "fresh|a new instance: factory program 0, a clean eighth-note echo|"
        "pingpong|two lines panned hard left and right, crossing over|--value Flags=0.375 --param D1 pan=L 100 --param D2 pan=R 100 --param D1 time=3/4 --param D2 time=3/4 --param Fdbk sep.=80 --param D1 fdbk=55 --param D2 fdbk=55"
        "dub|a dotted-eighth dub echo through a resonant low-pass, driven and darkened|--param D1 time=3/4 --param D1 fdbk=62 --value D1 filt type=0 --param D1 filt cutoff=1400 --param D1 filt reso=3 --param D1 disto lvl=35 --param D1 HS level=-4 --param D1 HS cutoff=3000"
        "chorus|two short taps swept by sines, no feedback: a wide chorus|--param D1 fdbk=0 --param Tap 1 level=-3 --param Tap 2 time=1/48 --param Tap 2 level=-3 --param Tap 2 pan=L 80 --param Tap 2 time LFO depth=40 --param Tap 2 time LFO per=4 --param Tap 3 time=1/32 --param Tap 3 level=-3 --param Tap 3 pan=R 80 --param Tap 3 time LFO depth=40 --param Tap 3 time LFO per=3 --value Tap 3 time LFO WF=0.111111"
        "sustain|the first bar caught in a held loop at 1 1/2 beats|--param D1 time=1 1/2 --param D1 fdbk=60 --automate 3:Flags=0.3125"
    )
    for s in "${settings[@]}"; do
        IFS='|' read -r name what opts <<<"$s"
        local args=()
        # Options come as "--option NAME=VALUE" pairs whose values contain blanks.
        while [[ -n "$opts" ]]; do
            local opt=${opts%% *}
            opts=${opts#"$opt"}
            opts=${opts# }
            local val=${opts%% --*}
            opts=${opts#"$val"}
            opts=${opts# }
            args+=("$opt" "$val")
        done
        "$bin/moxidel-render" --tail 4 "${args[@]}" "$out/phrase.wav" "$out/$name.wav"
        echo "$out/$name.wav  ($what)"
    done
    # The phrase through every factory program.
    local programs="$ROOT/out/programs"
    mkdir -p "$programs"
    "$bin/moxidel-render" --list-programs | while read -r number title; do
        local file
        file=$(printf '%02d-%s' "$number" "$(echo "$title" | tr '[:upper:] ' '[:lower:]-' | tr -cd 'a-z0-9-')")
        # The held loop catches the phrase: sustain switches on once the phrase has played.
        local extra=()
        [[ "$title" == "Freeze Loop" ]] && extra=(--value "Flags=0.25" --automate "2.5:Flags=0.3125")
        "$bin/moxidel-render" --tail 4 --program "$number" "${extra[@]}" "$out/phrase.wav" "$programs/$file.wav"
        echo "$programs/$file.wav"
    done
}

cmd_bench() {
    ensure_packages
    build_release
    for b in "$ROOT"/build/release/bench/*_bench; do
        "$b" --benchmark_min_time=0.2
    done
}

case "${1:-}" in
demo) cmd_demo ;;
test) cmd_test ;;
bench) cmd_bench ;;
*)
    echo "usage: ./run.sh demo | test | bench" >&2
    exit 2
    ;;
esac
