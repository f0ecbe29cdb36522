#!/usr/bin/env bash
# Starts or stops a private X server and Wine session for running and testing.
#   wine-session.sh start DIR     writes DIR/session.env (source it), creates the prefix on first use
#   wine-session.sh stop DIR
set -euo pipefail
cmd=${1:?start|stop}
dir=$(mkdir -p "${2:?session dir}" && cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

case "$cmd" in
start)
  # A free display number.
  rm -f "$dir/desktops"
  n=90
  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 ${QM_SCREEN:-1920x1080x24} -nolisten tcp >"$dir/xvfb.log" 2>&1 &
  echo $! >"$dir/xvfb.pid"
  for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.05; done
  {
    echo "export DISPLAY=:$n"
    echo "export QM_SESSION_DIR=$dir"
    echo "export QM_SESSION_ID=$n-$$-$(date +%s)"
  } >"$dir/session.env"
  # shellcheck source=/dev/null
  source "$dir/session.env"
  source "$here/wine-env.sh"
  # A session left over in this prefix would serve another display.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  "$here/wine-prefix.sh"
  # Started here with no pipes of ours: services and desktops that a test started would hold the
  # test runner's pipes open for as long as they live.
  wineserver -p </dev/null >/dev/null 2>&1 || true
  # The services start on no virtual desktop: a desktop named from an earlier session would be made
  # at the screen's size and keep it.
  wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f </dev/null >/dev/null 2>&1 || true
  wine wineboot -i </dev/null >/dev/null 2>&1 || true
  ;;
stop)
  if [ -f "$dir/session.env" ]; then
    # shellcheck source=/dev/null
    source "$dir/session.env"
    source "$here/wine-env.sh"
    wineserver -k 2>/dev/null || true
  fi
  [ -f "$dir/xvfb.pid" ] && kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
  rm -f "$dir/xvfb.pid" "$dir/session.env"
  ;;
*) echo "usage: wine-session.sh start|stop DIR" >&2; exit 2 ;;
esac
