#!/usr/bin/env bash
# Starts the programme that ./scripts/run.sh builds (build/release/app/zyn, or the one given) as a
# new user does, from an empty home on a private X server, and asks it to end as a session does:
#
#   1. First start: the main window shows and the set-up wizard opens over it; SIGTERM while the
#      wizard is open ends the programme, with exit status 0 and its options file written.
#   2. Second start: the main window shows, the wizard (not completed) opens again and is closed
#      with Escape; SIGTERM to the main window alone ends the programme, with exit status 0.
#
# Every wait has a deadline (a minute to show a window, half a minute to end); the script tells
# what it saw and exits non-zero when a step did not happen.
#
#   scripts/check-release-start.sh [PROGRAMME]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--on-display" ]; then
  program="$(realpath "${1:-build/release/app/zyn}")"
  if [ ! -x "$program" ]; then
    echo "Start check: the programme $program is not built (./scripts/build.sh release)." >&2
    exit 1
  fi
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/home"
  export HOME="$work/home"
  export XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
  export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset ZYN_BUS_DEVICE
  export QT_QPA_PLATFORM=xcb
  sh tests/support/run-on-private-x.sh "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
    "$0" --on-display "$program" "$work"
  exit $?
fi

program="$2"
work="$3"
options="$XDG_CONFIG_HOME/ZYN Systemsoftware/zyn.xml"
log="$work/programme.log"
pid=

fail() {
  echo "Start check: $*" >&2
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
  fi
  echo "--- the programme's output:" >&2
  cat "$log" >&2 2>/dev/null || true
  exit 1
}

# Waits until a visible window's title matches, at most a minute; prints its window id.
wait_window() {
  local title="$1" tenths=0 id
  while [ "$tenths" -lt 600 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the programme ended before the window \"$title\" showed."
    id="$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1 || true)"
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
    tenths=$((tenths + 1))
  done
  fail "no window \"$title\" showed within a minute."
}

# Waits until no visible window's title matches, at most half a minute.
wait_window_gone() {
  local title="$1" tenths=0
  while xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
    [ "$tenths" -lt 300 ] || fail "the window \"$title\" did not close within half a minute."
    sleep 0.1
    tenths=$((tenths + 1))
  done
}

# Sends SIGTERM and waits for the end, at most half a minute; the exit status must be 0.
stop_programme() {
  local what="$1" tenths=0 status=0
  kill -TERM "$pid"
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$tenths" -ge 300 ]; then
      fail "$what: the programme did not end within half a minute of SIGTERM."
    fi
    # A process that ended but was not yet collected counts as ended.
    if [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" = "Z" ]; then break; fi
    sleep 0.1
    tenths=$((tenths + 1))
  done
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "$what: the programme ended with exit status $status after SIGTERM."
}

start_programme() {
  "$program" >"$log" 2>&1 &
  pid=$!
}

main_title="ZYN Systemsoftware"
wizard_title="^ZYN Einrichtungsassistent$"

# 1. The first start, with the wizard open.
start_programme
wait_window "$main_title" >/dev/null
wait_window "$wizard_title" >/dev/null
stop_programme "first start, set-up wizard open"
[ -f "$options" ] || fail "the first start wrote no options file ($options)."
xmllint --noout "$options" || fail "the options file is not well-formed XML after the first start ($options)."
echo "Start check: first start: main window and set-up wizard shown, SIGTERM ended the programme (exit status 0)."

# 2. The second start, the wizard closed, the main window alone.
start_programme
wait_window "$main_title" >/dev/null
wizard="$(wait_window "$wizard_title")"
xdotool windowfocus --sync "$wizard" 2>/dev/null || true
xdotool key --clearmodifiers Escape
wait_window_gone "$wizard_title"
xdotool search --onlyvisible --name "$main_title" >/dev/null 2>&1 ||
  fail "the main window was gone once the wizard closed."
stop_programme "second start, main window"
xmllint --noout "$options" || fail "the options file is not well-formed XML after the second start ($options)."
echo "Start check: second start: main window shown, wizard closed, SIGTERM ended the programme (exit status 0)."
