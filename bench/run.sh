#!/bin/bash
# Builds the benchmarks in Release, makes the hundredfold anthology if it is missing, runs
# every benchmark in one go and prints each figure beside its floor with the ratio.
#   bench/run.sh [BUILD_DIR]        (default: build-bench at the top of the tree)
# The whole output is kept in BUILD_DIR/bench-results.txt.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build-bench"}
results="$build/bench-results.txt"
pids=()

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

"$here/tools/install-deps.sh" test
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARNIVEL_WERROR=ON \
      -DTARNIVEL_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target Tarnivel makeanthology store_bench ui_bench \
      scroll_bench startup_floor startup_bench

hundredfold="$build/hundredfold.db"
if [ ! -f "$hundredfold" ]; then
    echo "Writing the hundredfold anthology (76,100 rows) to $hundredfold"
    "$build/tools/makeanthology/makeanthology" "$hundredfold.part" --rows 76100
    mv "$hundredfold.part" "$hundredfold"
fi
export TARNIVEL_HUNDREDFOLD="$hundredfold"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

# Its own X server with a black root (so that an unpainted window shows as black) and a
# window manager, as the end-to-end test has.
# shellcheck source=../tools/xdisplay.sh
. "$here/tools/xdisplay.sh"

machine() {
    echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'),"\
         "$(free -g | awk '/^Mem:/ {print $2}') GB RAM, Linux $(uname -r)"
    echo "Software: $(g++ --version | head -n1), Qt $(pkg-config --modversion Qt6Core)," \
         "SQLite $(pkg-config --modversion sqlite3), Google Benchmark $(dpkg-query -W -f='${Version}' libbenchmark-dev 2>/dev/null)"
}

start_x_display -br
{
    machine
    echo
    echo "== store: the poem list and start-up's store part against the bare sqlite3 C API"
    "$build/bench/store_bench" --benchmark_repetitions=30
    echo
    echo "== windows: viewer stepping, longest poem, grid's first screen (offscreen)"
    QT_QPA_PLATFORM=offscreen "$build/bench/ui_bench" --benchmark_repetitions=30
    echo
    echo "== scrolling the grid over the hundredfold anthology (a process of its own)"
    QT_QPA_PLATFORM=offscreen "$build/bench/scroll_bench" "$hundredfold"
    echo
    echo "== start-up to a visible main window under Xvfb with openbox"
    "$build/bench/startup_bench"
} 2>&1 | tee "$results"

echo
echo "Summary (figure | ours | floor | ratio | goal | met)"
grep '^GOAL |' "$results" | sed 's/^GOAL | /| /'
echo "Full output: $results"
