#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit and GUI tests, the
# journeys and the fuzz targets (a fixed number of runs each, label "fuzz"), all under
# AddressSanitizer and UndefinedBehaviorSanitizer; and, as two tests of the label "build", the
# include check (every source and header compiled alone) and the programme of ./scripts/run.sh,
# built as that script builds it and started once from an empty home (scripts/check-release-start.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs="$(nproc)"

./scripts/build.sh dev
# ctest starts the longest tests first once it knows their times. A fresh build takes them from
# tests/test-times.txt (scripts/record-test-times.sh writes it from a finished run), so that no long
# journey is started last and alone.
times=build/dev/Testing/Temporary/CTestCostData.txt
if [ ! -s "$times" ]; then
  mkdir -p "$(dirname "$times")"
  cp tests/test-times.txt "$times"
fi
# The tests spend much of their time waiting for the simulated bus, timers and the X server: three
# test processes per core finish sooner than one, and no test depends on having a core to itself
# (none asserts a wall-clock time; scripts/test-under-load.sh runs this command on a busy machine).
# The two tests of the label "build" (the include check and the release programme) build at the
# lowest priority beside the others and take two places more.
exec ctest --preset dev -j "$((jobs * 3 + 2))"
