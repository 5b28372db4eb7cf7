#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit and GUI tests and, beside
# them, the fuzz targets for a fixed number of runs under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs="$(nproc)"

./scripts/build.sh dev
# The fuzz targets are built and run meanwhile at the lowest priority: they take the processor time
# that the waiting tests leave, and a test that wants a core gets it first.
mkdir -p build
fuzz_log=build/fuzz.log
(nice -n 19 ./scripts/build.sh fuzz && nice -n 19 ctest --preset fuzz -j "$jobs") >"$fuzz_log" 2>&1 &
fuzz_run=$!
# The tests spend most of their time waiting for the simulated bus, timers and the X server: three
# test processes per core finish sooner than one, and no test depends on having a core to itself
# (none asserts a wall-clock time; scripts/test-under-load.sh runs this command on a busy machine).
tests=0
ctest --preset dev -j "$((jobs * 3))" || tests=$?
fuzz=0
wait "$fuzz_run" || fuzz=$?
cat "$fuzz_log"
if [ "$fuzz" -ne 0 ]; then
  echo "The fuzz targets failed to build or to run (exit status $fuzz)." >&2
  [ "$tests" -ne 0 ] || exit "$fuzz"
fi
exit "$tests"
