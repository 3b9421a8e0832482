#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Moxidel and runs its demo, tests or benchmarks.
#   ./run.sh demo    build, then run the main job on its built-in default
#   ./run.sh test    build, then pass every test (optimised, ASan+UBSan and TSan builds)
#   ./run.sh bench   build, then run the benchmarks
#   ./run.sh install build, then copy the Linux plug-in where hosts look (~/.vst, ~/.lxvst)
#   ./run.sh package build, then write the release archives to dist/
#   ./run.sh fuzz [SECONDS]  build the fuzzers, then run each for SECONDS (default 60)
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
JOBS=$(nproc 2>/dev/null || echo 2)

PACKAGES=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev googletest
    # The fuzzers: clang with libFuzzer and the sanitizers' runtimes.
    clang libclang-rt-14-dev
    libbenchmark-dev libsndfile1-dev
    # The skin is drawn at build time: vector drawing, glyphs and the font they come from.
    libcairo2-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
    # The Windows libraries: cross compilers, and Wine (with its 32-bit side) to test them.
    mingw-w64 g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine32 wine64
    # The window tests run in a virtual X display.
    xvfb
    # The Windows release archive.
    zip
    # The Linux editor is an X11 window (libX11 only); its tests drive it through XTEST.
    libx11-dev libxtst-dev
    # Locale sources: the validation host's decimal-comma check runs in a de_DE locale that
    # comma_locale makes under build/ (nothing is generated system-wide).
    locales)

ensure_packages() {
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    local update=0
    # 32-bit Wine comes from the i386 architecture, which must be known before apt-get update.
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386
        update=1
    fi
    local missing=()
    for p in "${PACKAGES[@]}"; do
        local q=$p
        [[ "$p" == wine32 ]] && q="wine32:i386"
        dpkg-query -W -f='${Status}' "$q" 2>/dev/null | grep -q "install ok installed" || missing+=("$q")
    done
    if [ ${#missing[@]} -gt 0 ] || [ $update -eq 1 ]; then
        [ ${#missing[@]} -gt 0 ] && echo "run.sh: installing ${missing[*]}"
        $sudo apt-get update -qq
        [ ${#missing[@]} -gt 0 ] && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
    return 0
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
    build_windows
}

# The Windows libraries, 32 and 64-bit, with their test hosts. The factory banks come from the
# native build, whose bank compiler runs on this machine.
WINDOWS_ARCHS=("win32|i686|windows-x86|x86" "win64|x86_64|windows-x64|x64")
build_windows() {
    for entry in "${WINDOWS_ARCHS[@]}"; do
        IFS='|' read -r dir cpu dist suffix <<<"$entry"
        configure_and_build "$ROOT/build/$dir" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw-$cpu.cmake" \
            -DMOXIDEL_BANK_DIR="$ROOT/build/release/resources"
        mkdir -p "$ROOT/dist/$dist"
        cp -f "$ROOT/build/$dir/plugin/Moxidel.dll" "$ROOT/dist/$dist/Moxidel.dll"
        cp -f "$ROOT/build/$dir/bin/moxidel-testhost.exe" "$ROOT/dist/bin/moxidel-testhost-$suffix.exe"
        cp -f "$ROOT/build/$dir/bin/moxidel-plugin-timing.exe" "$ROOT/dist/bin/moxidel-plugin-timing-$suffix.exe"
        cp -f "$ROOT/build/$dir/bin/moxidel-validate.exe" "$ROOT/dist/bin/moxidel-validate-$suffix.exe"
    done
}

# A private Wine prefix inside the build folder, made once.
wine_env() {
    export WINEPREFIX="$ROOT/build/wineprefix" WINEDEBUG=-all
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i >/dev/null 2>&1 || true
    fi
}

# The host tests against each Windows library under Wine. A test that cannot run fails.
test_windows() {
    wine_env
    local status=0
    for entry in "${WINDOWS_ARCHS[@]}"; do
        IFS='|' read -r dir cpu dist suffix <<<"$entry"
        echo "== Windows $suffix: exports and host tests under Wine"
        "$ROOT/tests/host/check_exports.sh" "$ROOT/dist/$dist/Moxidel.dll" "$cpu-w64-mingw32-objdump" || status=1
        if ! wine "$ROOT/dist/bin/moxidel-testhost-$suffix.exe" "$ROOT/dist/$dist/Moxidel.dll" >"$ROOT/build/$dir/hosttest.log" 2>&1; then
            status=1
        fi
        tail -n 3 "$ROOT/build/$dir/hosttest.log"
        grep -q "PASSED" "$ROOT/build/$dir/hosttest.log" || status=1
        local entry2 prog what
        for entry2 in "systest|registry store, URLs" "miditest|MIDI ports" "guitest|skin resources" \
            "reftest|the output against the reference renders"; do
            IFS='|' read -r prog what <<<"$entry2"
            echo "== Windows $suffix: $prog under Wine ($what)"
            if ! wine "$ROOT/build/$dir/bin/moxidel-$prog.exe" >"$ROOT/build/$dir/$prog.log" 2>&1; then
                status=1
            fi
            tail -n 3 "$ROOT/build/$dir/$prog.log"
            grep -q "PASSED" "$ROOT/build/$dir/$prog.log" || status=1
        done
    done
    test_windows_gui || status=1
    return $status
}

# A virtual X display of our own for the window tests: Xvfb picks a free display number
# (-displayfd), listens on no network port, and is stopped by its process id when the tests
# end, also when they fail or the script is interrupted.
XVFB_PID=""
VIRTUAL_DISPLAY=""
stop_virtual_display() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=""
    fi
}
start_virtual_display() {
    local number_file="$ROOT/build/xvfb-display"
    rm -f "$number_file"
    trap stop_virtual_display EXIT
    trap 'exit 130' INT TERM
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" \
        >"$ROOT/build/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 1 100); do
        [ -s "$number_file" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$number_file" ]; then
        echo "run.sh: the virtual display did not start (build/xvfb.log)" >&2
        stop_virtual_display
        return 1
    fi
    VIRTUAL_DISPLAY=":$(head -n 1 "$number_file")"
}

# The toolkit's Win32 window under Wine in the virtual display, driven by real input: both
# builds, in a Wine prefix of their own (made inside the display) whose server ends with them.
test_windows_gui() {
    start_virtual_display || return 1
    local status=0 entry dir cpu dist suffix started
    local gui_prefix="$ROOT/build/wineprefix-gui"
    export DISPLAY="$VIRTUAL_DISPLAY"
    (
        export WINEPREFIX="$gui_prefix" WINEDEBUG=-all
        export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            wineboot -i >/dev/null 2>&1 || true
            wineserver -w || true
        fi
        # Without a window manager a managed window waits seconds for one on every hide.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
        for entry in "${WINDOWS_ARCHS[@]}"; do
            IFS='|' read -r dir cpu dist suffix <<<"$entry"
            echo "== Windows $suffix: the window, menus and edit field under Wine in display $DISPLAY"
            started=$SECONDS
            # A modal loop that never sees its input would wait for ever: a hang is a failure.
            if ! timeout 300 wine "$ROOT/build/$dir/bin/moxidel-wintest.exe" >"$ROOT/build/$dir/wintest.log" 2>&1; then
                status=1
            fi
            tail -n 3 "$ROOT/build/$dir/wintest.log"
            grep -q "PASSED" "$ROOT/build/$dir/wintest.log" || status=1
            echo "   window tests took $((SECONDS - started)) s; screen capture: build/$dir/bin/window-after-drag.png"
            echo "== Windows $suffix: the plug-in's editor in a host's frame window, through the C interface"
            started=$SECONDS
            if ! timeout 300 wine "$ROOT/build/$dir/bin/moxidel-edtest.exe" \
                "$(winepath -w "$ROOT/dist/$dist/Moxidel.dll")" >"$ROOT/build/$dir/edtest.log" 2>&1; then
                status=1
            fi
            tail -n 3 "$ROOT/build/$dir/edtest.log"
            grep -q "PASSED" "$ROOT/build/$dir/edtest.log" || status=1
            echo "   editor tests took $((SECONDS - started)) s; screen capture: build/$dir/bin/editor-after-drag.png"
            echo "== Windows $suffix: the validation host's battery under Wine in display $DISPLAY"
            timeout 600 wine "$ROOT/dist/bin/moxidel-validate-$suffix.exe" \
                "$(winepath -w "$ROOT/dist/$dist/Moxidel.dll")" >"$ROOT/build/$dir/validate.log" 2>&1 || status=1
            grep -v "^PASS" "$ROOT/build/$dir/validate.log" || true
        done
        wineserver -k 2>/dev/null || true
        exit $status
    ) || status=1
    unset DISPLAY
    stop_virtual_display
    return $status
}

# The toolkit's X11 window and the plug-in's editor in a host's X11 window, driven by real
# input in the virtual display: the optimised build, the 50 opens under AddressSanitizer and
# the waiting thread under ThreadSanitizer. A hang is a failure.
test_linux_gui() {
    start_virtual_display || return 1
    local status=0 entry name program filter
    export DISPLAY="$VIRTUAL_DISPLAY"
    for entry in \
        "release: the window|release/bin/moxidel-x11-wintest|*" \
        "release: the editor in a host|release/bin/moxidel-x11-edtest|*" \
        "ASan: 50 opens of the window|asan/bin/moxidel-x11-wintest|*Repeatedly*" \
        "ASan: 50 opens of the editor|asan/bin/moxidel-x11-edtest|*FiftyTimes*" \
        "TSan: the waiting thread and timers|tsan/bin/moxidel-x11-wintest|*WaitingThread*:*Timers*"; do
        IFS='|' read -r name program filter <<<"$entry"
        local dir=${program%%/*} plugin
        plugin="$ROOT/build/$dir/plugin/moxidel.so"
        [ "$dir" = release ] && plugin="$ROOT/dist/linux-x86_64/moxidel.so"
        echo "== Linux X11 ($name) in display $DISPLAY"
        if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 TSAN_OPTIONS=halt_on_error=1 \
            MOXIDEL_PLUGIN="$plugin" \
            timeout 300 "$ROOT/build/$program" --gtest_filter="$filter" \
            >"$ROOT/build/$dir/x11-$(basename "$program")-$dir.log" 2>&1; then
            status=1
        fi
        tail -n 3 "$ROOT/build/$dir/x11-$(basename "$program")-$dir.log"
    done
    echo "== Linux: the validation host's battery in display $DISPLAY (editor included)"
    comma_locale
    LOCPATH="$ROOT/build/locale" timeout 300 "$ROOT/dist/bin/moxidel-validate" \
        "$ROOT/dist/linux-x86_64/moxidel.so" >"$ROOT/build/release/validate.log" 2>&1 || status=1
    grep -v "^PASS" "$ROOT/build/release/validate.log" || true
    echo "== TSan: the validation host's editor check (audio and automation threads) in display $DISPLAY"
    TSAN_OPTIONS=halt_on_error=1 timeout 300 "$ROOT/build/tsan/bin/moxidel-validate" \
        --only "editor opened and closed during audio and automation" \
        "$ROOT/build/tsan/plugin/moxidel.so" || status=1
    unset DISPLAY
    stop_virtual_display
    return $status
}

# A locale with a decimal comma for the validation host, made from the Debian sources into
# build/locale (found through LOCPATH), so the check never depends on what the machine generated.
comma_locale() {
    [ -d "$ROOT/build/locale/de_DE.UTF-8" ] && return 0
    mkdir -p "$ROOT/build/locale"
    localedef -i de_DE -f UTF-8 "$ROOT/build/locale/de_DE.UTF-8" >/dev/null 2>&1 ||
        echo "run.sh: no de_DE.UTF-8 locale could be made; the locale check will say SKIP" >&2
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
    # The X11 tests need a display and run in their own step.
    run_ctest "$ROOT/build/release" -LE x11

    echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
    configure_and_build "$ROOT/build/asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMOXIDEL_SANITIZE=address,undefined -DMOXIDEL_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_ctest "$ROOT/build/asan" -LE x11

    echo "== ThreadSanitizer build (tests that run threads)"
    configure_and_build "$ROOT/build/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMOXIDEL_SANITIZE=thread -DMOXIDEL_BENCH=OFF
    TSAN_OPTIONS=halt_on_error=1 run_ctest "$ROOT/build/tsan" -R Concurrent
    echo "== ThreadSanitizer: the validation host's threads against the plug-in built with it"
    TSAN_OPTIONS=halt_on_error=1 "$ROOT/build/tsan/bin/moxidel-validate" --seconds 1 \
        --only "automation on the audio thread while another sets, reads and saves" \
        "$ROOT/build/tsan/plugin/moxidel.so"

    echo "== fuzzers, a few seconds each"
    build_fuzzers
    run_fuzzers 5

    test_linux_gui
    test_windows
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
    echo "The editor's skin, as the library carries it:"
    "$bin/moxidel-skin-sheet" "$ROOT/out/skin"
    echo "The editor, built as a host gets it and drawn off-screen:"
    "$bin/moxidel-editor-shots" "$ROOT/out/editor"
    # The real Linux editor window in a host's window, after a knob drag with real input.
    start_virtual_display
    DISPLAY="$VIRTUAL_DISPLAY" timeout 120 "$ROOT/build/release/bin/moxidel-x11-edtest" \
        --capture "$ROOT/out/editor/linux.png" --gtest_filter='*ADragWithTheRealMouse*' \
        "$ROOT/dist/linux-x86_64/moxidel.so" >"$ROOT/build/release/x11-demo.log" 2>&1 ||
        echo "run.sh: the Linux editor capture failed (build/release/x11-demo.log)" >&2
    stop_virtual_display
    echo "$ROOT/out/editor/linux.png  (the Linux editor window in a host's X11 window)"
    "$bin/moxidel-demo-phrase" "$out/phrase.wav"
    echo "$out/phrase.wav  (the dry phrase: plucks and clicks)"
    # Factory programs by name, so the demo follows the bank's order.
    local listing number_of
    listing=$("$bin/moxidel-render" --list-programs)
    number_of() { awk -v name="$1" '{ n = $1; sub(/^ *[0-9]+  /, "") } $0 == name { print n }' <<<"$listing"; }
    # name | what it shows | renderer options
    local settings=(
        "fresh|a new instance: factory program 0, a clean eighth-note echo|"
        "pingpong|factory program \"Ping-Pong\": each echo on the other side from the one before|--program $(number_of "Ping-Pong")"
        "dub|a dotted-eighth dub echo through a resonant low-pass, driven and darkened|--param D1 time=3/4 --param D1 fdbk=62 --value D1 filt type=0 --param D1 filt cutoff=1400 --param D1 filt reso=3 --param D1 disto lvl=35 --param D1 HS level=-4 --param D1 HS cutoff=3000"
        "chorus|two short taps swept by sines, no feedback: a wide chorus|--param D1 fdbk=0 --param Tap 1 level=-3 --param Tap 2 time=1/48 --param Tap 2 level=-3 --param Tap 2 pan=L 80 --param Tap 2 time LFO depth=40 --param Tap 2 time LFO per=4 --param Tap 3 time=1/32 --param Tap 3 level=-3 --param Tap 3 pan=R 80 --param Tap 3 time LFO depth=40 --param Tap 3 time LFO per=3 --value Tap 3 time LFO WF=0.111111"
        "sustain|factory program \"Long Loop, SL Freezes\" with the sustain loop switched on at 3 s: the last two beats held|--program $(number_of "Long Loop, SL Freezes") --automate 3:Flags=0.3125"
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
    # MIDI as a controller sends it: "D1 filt cutoff" (NRPN 69) swept up and down through a
    # resonant low-pass. The renderer runs the plug-in with its default NRPN order (CC 99 the
    # number's low half), whatever the user's own store holds.
    local midi=() step value t
    for step in $(seq 0 15); do
        value=$(( step < 8 ? 10 + step * 15 : 10 + (15 - step) * 15 ))
        t=$(awk -v s="$step" 'BEGIN { printf "%.2f", s * 0.5 }')
        midi+=(--midi "$t:B0 63 45" --midi "$t:B0 62 00" --midi "$t:B0 06 $(printf '%02X' "$value")")
    done
    "$bin/moxidel-render" --tail 4 --value "D1 filt type=0" --param "D1 filt reso=6" \
        --param "D1 fdbk=55" --param "D1 time=3/8" "${midi[@]}" "$out/phrase.wav" "$out/midi.wav"
    echo "$out/midi.wav  (the line 1 filter swept by MIDI NRPN messages, as a controller would)"
    # The editor's preset morph: memory 1 glides to memory 6 over 4 s, a step every tenth of a
    # second as the editor's timer makes them, here driven by the render clock.
    "$bin/moxidel-morph-demo" "$out/morph.wav" >/dev/null
    echo "$out/morph.wav  (the phrase under a 4 s morph between two preset memories)"
    # The phrase through every factory program.
    local programs="$ROOT/out/programs"
    mkdir -p "$programs"
    "$bin/moxidel-render" --list-programs | while read -r number title; do
        local file
        file=$(printf '%02d-%s' "$number" "$(echo "$title" | tr '[:upper:] ' '[:lower:]-' | tr -cd 'a-z0-9-')")
        "$bin/moxidel-render" --tail 4 --program "$number" "$out/phrase.wav" "$programs/$file.wav"
        echo "$programs/$file.wav"
    done
    # What every program and preset memory does to a centred and a wide source, measured.
    "$bin/moxidel-program-report" >"$programs/report.txt"
    echo "$programs/report.txt  (levels, decay, echo pattern, tone and width of every program)"
}

cmd_bench() {
    ensure_packages
    build_release
    for b in "$ROOT"/build/release/bench/*_bench; do
        "$b" --benchmark_min_time=0.2
    done
    # One table: CPU time per stereo frame (and ms of CPU per second of audio) through the
    # plug-in's entry, for the Linux library and both Windows libraries under Wine.
    echo
    printf '%-14s %9s  %-25s  %-25s  %-25s\n' library rate "fresh instance" "heavy patch" \
        "heavy patch, silent"
    "$ROOT/dist/bin/moxidel-plugin-timing" --label linux-x86_64 "$ROOT/dist/linux-x86_64/moxidel.so"
    wine_env
    for entry in "${WINDOWS_ARCHS[@]}"; do
        IFS='|' read -r dir cpu dist suffix <<<"$entry"
        wine "$ROOT/dist/bin/moxidel-plugin-timing-$suffix.exe" --label "windows-$suffix" \
            "$ROOT/dist/$dist/Moxidel.dll"
    done
    echo
    # Many instances in one process: cache effects and the memory each one holds.
    "$ROOT/dist/bin/moxidel-plugin-timing" --instances 64 "$ROOT/dist/linux-x86_64/moxidel.so"
}

# The fuzzers are built by clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
FUZZ_DIR="$ROOT/build/fuzz"
build_fuzzers() {
    cmake -S "$ROOT" -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DMOXIDEL_SANITIZE=fuzzer-no-link,address,undefined \
        -DMOXIDEL_TESTS=OFF -DMOXIDEL_BENCH=OFF -DMOXIDEL_FUZZ=ON >/dev/null
    cmake --build "$FUZZ_DIR" -j "$JOBS" --target fuzzers
}

# run_fuzzers SECONDS: each fuzzer for that long, from its seeds and what earlier runs found.
# New inputs are kept in build/fuzz/corpus/NAME, an input that breaks something in
# build/fuzz/artifacts. The fuzzers' settings store is a folder of their own, never the user's.
run_fuzzers() {
    local seconds=$1 status=0 t
    local targets
    targets=$(sed -n 's/^set(MOXIDEL_FUZZ_TARGETS \(.*\) CACHE.*/\1/p' "$ROOT/tests/fuzz/CMakeLists.txt")
    mkdir -p "$FUZZ_DIR/artifacts" "$FUZZ_DIR/home"
    for t in $targets; do
        local corpus="$FUZZ_DIR/corpus/$t" seeds="$FUZZ_DIR/fuzz/seeds/$t" dict=()
        mkdir -p "$corpus"
        [ -f "$FUZZ_DIR/fuzz/seeds/$t.dict" ] && dict=(-dict="$FUZZ_DIR/fuzz/seeds/$t.dict")
        if HOME="$FUZZ_DIR/home" XDG_CONFIG_HOME="$FUZZ_DIR/home" \
            "$FUZZ_DIR/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="$FUZZ_DIR/artifacts/$t-" "${dict[@]}" "$corpus" "$seeds" \
            >"$FUZZ_DIR/$t.log" 2>&1; then
            printf 'fuzz %-11s %12s executions, %s inputs kept\n' "$t" \
                "$(sed -n 's/^stat::number_of_executed_units: *//p' "$FUZZ_DIR/$t.log")" \
                "$(find "$corpus" -type f | wc -l)"
        else
            echo "fuzz $t FAILED: see $FUZZ_DIR/$t.log and $FUZZ_DIR/artifacts"
            grep -E 'ERROR|invariant broken|SUMMARY' "$FUZZ_DIR/$t.log" | head -n 5
            status=1
        fi
    done
    return $status
}

cmd_fuzz() {
    local seconds=${1:-60}
    [[ "$seconds" =~ ^[0-9]+$ ]] || { echo "run.sh fuzz: SECONDS must be a whole number" >&2; exit 2; }
    ensure_packages
    build_fuzzers
    run_fuzzers "$seconds"
}

# The product's version, from its one definition: the project line of CMakeLists.txt.
product_version() {
    sed -n 's/^project(Moxidel VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt"
}

# Linux hosts look for VST 2 plug-ins in ~/.vst and ~/.lxvst (and in VST_PATH, if set).
cmd_install() {
    ensure_packages
    build_release
    local dir
    for dir in "$HOME/.vst" "$HOME/.lxvst"; do
        mkdir -p "$dir"
        cp -f "$ROOT/dist/linux-x86_64/moxidel.so" "$dir/moxidel.so"
        echo "installed: $dir/moxidel.so"
    done
}

# Release archives, each with the README and the licence: the Linux library as a tar.gz, both
# Windows libraries as a zip.
cmd_package() {
    ensure_packages
    build_release
    local version stage
    version=$(product_version)
    [ -n "$version" ] || { echo "run.sh: no version in CMakeLists.txt" >&2; exit 1; }
    stage=$(mktemp -d)
    # shellcheck disable=SC2064 # the folder is known now; the variable is gone at exit
    trap "rm -rf '$stage'" EXIT
    local linux="moxidel-$version-linux-x86_64" windows="moxidel-$version-windows"
    mkdir -p "$stage/$linux" "$stage/$windows/windows-x86" "$stage/$windows/windows-x64"
    cp "$ROOT/dist/linux-x86_64/moxidel.so" "$ROOT/README.md" "$ROOT/LICENSE" "$stage/$linux/"
    cp "$ROOT/dist/windows-x86/Moxidel.dll" "$stage/$windows/windows-x86/"
    cp "$ROOT/dist/windows-x64/Moxidel.dll" "$stage/$windows/windows-x64/"
    cp "$ROOT/README.md" "$ROOT/LICENSE" "$stage/$windows/"
    tar -C "$stage" -czf "$ROOT/dist/$linux.tar.gz" "$linux"
    rm -f "$ROOT/dist/$windows.zip"
    (cd "$stage" && zip -qr "$ROOT/dist/$windows.zip" "$windows")
    echo "$ROOT/dist/$linux.tar.gz"
    echo "$ROOT/dist/$windows.zip"
}

case "${1:-}" in
demo) cmd_demo ;;
test) cmd_test ;;
bench) cmd_bench ;;
install) cmd_install ;;
package) cmd_package ;;
fuzz) cmd_fuzz "${2:-60}" ;;
*)
    echo "usage: ./run.sh demo | test | bench | install | package | fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
