#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit and GUI tests, then
# the fuzz targets for a fixed number of runs under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs="$(nproc)"

./scripts/build.sh dev
# Twice as many test processes as cores: the journeys and the bus tests spend much of their time
# waiting for the simulated bus, a timer or the X server, so two cores keep four of them busy.
ctest --preset dev -j "$((jobs * 2))"

./scripts/build.sh fuzz
ctest --preset fuzz -j "$jobs"
