#!/usr/bin/env bash
# Writes tests/test-times.txt, the time of every test process of the last `ctest --preset dev` run
# (build/dev/Testing/Temporary/CTestCostData.txt), longest first, in ctest's own format. The test
# command gives it to a fresh build, whose ctest then starts the longest tests first.
# Run it after a whole test run on two cores (scripts/test.sh under `taskset -c 0,1`).
set -euo pipefail
cd "$(dirname "$0")/.."
data=build/dev/Testing/Temporary/CTestCostData.txt
if [ ! -s "$data" ]; then
  echo "No test times in $data: run the tests first." >&2
  exit 2
fi
# Lines "<test> <runs> <seconds>" up to the line "---" (after it ctest lists the tests that failed),
# of the tests the build has now (ctest keeps the times of tests renamed or removed since).
names="$(mktemp)"
trap 'rm -f "$names"' EXIT
ctest --test-dir build/dev -N | sed -n 's/^ *Test *#[0-9]*: //p' >"$names"
awk 'NR == FNR { known[$1] = 1; next } $1 == "---" { exit } NF == 3 && ($1 in known) { printf "%s 1 %.1f\n", $1, $3 }' \
  "$names" "$data" | sort -k3,3 -g -r >tests/test-times.txt
echo "---" >>tests/test-times.txt
echo "tests/test-times.txt: $(($(wc -l <tests/test-times.txt) - 1)) tests."
