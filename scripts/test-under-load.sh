#!/usr/bin/env bash
# Runs the test command (scripts/test.sh) on two cores while every other core of the machine is kept
# busy, as on a CI machine that shares its host, several times in a row, and tells per run whether it
# passed and how long it took. No test is repeated or retried: a run passes only when the test
# command does.
#
#   scripts/test-under-load.sh [-n RUNS] [--cold] [--cores LIST]
#
#   -n RUNS       runs in a row (3)
#   --cold        each run starts from nothing: build/dev, build/fuzz and build/release are removed first and the
#                 compiler cache is not used (CCACHE_DISABLE=1), as in a fresh clone
#   --cores LIST  the cores of the test command, for taskset (0,1); one busy loop runs on each of
#                 the others
#
# The output of each run goes to <log folder>/run-<n>.log (the folder is printed). The exit status is
# 0 only when every run passed.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
cold=0
cores="0,1"
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs="$2"; shift 2 ;;
    --cold) cold=1; shift ;;
    --cores) cores="$2"; shift 2 ;;
    *) sed -n '2,18p' "$0" >&2; exit 2 ;;
  esac
done

# Every core this script may use, then those left to the busy loops.
all=()
for c in $(taskset -pc $$ | sed 's/.*: //' | tr ',' ' '); do
  if [[ "$c" == *-* ]]; then
    for ((i = ${c%-*}; i <= ${c#*-}; i++)); do all+=("$i"); done
  else
    all+=("$c")
  fi
done
busy=()
for c in "${all[@]}"; do
  [[ ",$cores," == *",$c,"* ]] || busy+=("$c")
done
if [ "${#busy[@]}" -eq 0 ]; then
  echo "No core is left for the load beside the test cores $cores." >&2
  exit 2
fi

# The busy loops, one per other core, ended (by their process ids) when the script ends.
loops=()
stop_loops() {
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${loops[@]}"; do wait "$pid" 2>/dev/null || true; done
  loops=()
}
trap stop_loops EXIT
trap 'exit 130' INT TERM
for c in "${busy[@]}"; do
  taskset -c "$c" sh -c 'while :; do :; done' &
  loops+=("$!")
done

logs="$(mktemp -d "${TMPDIR:-/tmp}/zyn-under-load.XXXXXX")"
echo "Test command on cores $cores, ${#busy[@]} busy loops on cores ${busy[*]}; logs in $logs"
load() { cut -d' ' -f1-3 /proc/loadavg; }
failed=0
for ((run = 1; run <= runs; run++)); do
  if [ "$cold" -eq 1 ]; then
    rm -rf build/dev build/fuzz build/release
  fi
  started=$(date +%s)
  status=0
  if [ "$cold" -eq 1 ]; then
    CCACHE_DISABLE=1 taskset -c "$cores" ./scripts/test.sh >"$logs/run-$run.log" 2>&1 || status=$?
  else
    taskset -c "$cores" ./scripts/test.sh >"$logs/run-$run.log" 2>&1 || status=$?
  fi
  took=$(($(date +%s) - started))
  verdict="passed"
  if [ "$status" -ne 0 ]; then
    verdict="FAILED (exit status $status)"
    failed=$((failed + 1))
  fi
  printf 'run %d: %s in %d min %d s (load average %s)\n' "$run" "$verdict" $((took / 60)) $((took % 60)) "$(load)"
  if [ "$status" -ne 0 ]; then
    grep -E '^[[:space:]]*[0-9]+ - |tests failed|failed to build' "$logs/run-$run.log" | head -20 || true
  fi
done
echo "$((runs - failed)) of $runs runs passed."
[ "$failed" -eq 0 ]
