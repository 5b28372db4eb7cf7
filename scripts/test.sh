#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit and GUI tests, then
# the fuzz targets for a fixed number of runs under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs="$(nproc)"

./scripts/build.sh dev
# The fuzz targets are built meanwhile at the lowest priority: the build takes the processor time
# that the waiting tests leave, and a test that wants a core gets it first.
mkdir -p build
fuzz_log=build/fuzz-build.log
nice -n 19 ./scripts/build.sh fuzz >"$fuzz_log" 2>&1 &
fuzz_build=$!
# The tests spend most of their time waiting for the simulated bus, timers and the X server: three
# test processes per core finish sooner than one, and no test depends on having a core to itself
# (those that bound a wall-clock time run alone).
tests=0
ctest --preset dev -j "$((jobs * 3))" || tests=$?
fuzz=0
wait "$fuzz_build" || fuzz=$?
if [ "$fuzz" -ne 0 ]; then
  cat "$fuzz_log"
  echo "The fuzz targets could not be built (exit status $fuzz)." >&2
  exit "$fuzz"
fi
echo "The fuzz targets are built (log: $fuzz_log)."
[ "$tests" -eq 0 ] || exit "$tests"
ctest --preset fuzz -j "$jobs"
