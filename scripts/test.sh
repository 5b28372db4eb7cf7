#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit and GUI tests, then
# the fuzz targets for a fixed number of runs under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs="$(nproc)"

./scripts/build.sh dev
# The tests spend most of their time waiting for the simulated bus, timers and the X server: three
# test processes per core finish sooner than one, and no test depends on having a core to itself
# (those that bound a wall-clock time run alone).
ctest --preset dev -j "$((jobs * 3))"

./scripts/build.sh fuzz
ctest --preset fuzz -j "$jobs"
