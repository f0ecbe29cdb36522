#!/usr/bin/env bash
# Installs what is missing, builds Quillmoor.exe and runs it under Wine.
# With $DISPLAY set it opens there; without, it runs on a private X server, saves a screenshot,
# closes the window and prints the exit status.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" >/dev/null
exe="$root/build/win/app/Quillmoor.exe"
if [ -n "${DISPLAY:-}" ]; then
  export QM_SESSION_DIR="$root/build/run"
  mkdir -p "$QM_SESSION_DIR"
  source "$root/scripts/wine-env.sh"
  "$root/scripts/wine-prefix.sh"
  set +e
  wine "$exe"
  code=$?
  echo "Quillmoor ended with exit status $code"
  exit $code
fi
session="$root/build/run-xvfb"
shot="$root/build/screenshot.png"
"$root/scripts/wine-session.sh" start "$session"
trap '"$root/scripts/wine-session.sh" stop "$session"' EXIT
set +e
QM_SESSION_DIR="$session" QM_DESKTOP=${QM_DESKTOP:-1024x768} "$root/scripts/wine-run.sh" \
  "$root/build/win/tests/win/probe.exe" screenshot "Z:${shot//\//\\}" "Z:${exe//\//\\}"
code=$?
echo "screenshot: $shot"
exit $code
