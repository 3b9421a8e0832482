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
    mkdir -p "$ROOT/dist/bin"
    for tool in "$dir"/bin/*; do
        [ -x "$tool" ] && cp -f "$tool" "$ROOT/dist/bin/"
    done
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
    echo "== An LFO unit at 120 BPM: sine, one beat, full depth on a level at 50 %"
    "$ROOT/dist/bin/moxidel-lfo" --wave Sine --period 1 --depth 100 --tempo 120 --seconds 1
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
