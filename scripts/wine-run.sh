#!/usr/bin/env bash
# Runs a Windows program in the session's Wine: the cross-compiling emulator for ctest.
# QM_DESKTOP=WxH picks the size of the virtual desktop the program runs in (default 1920x1080).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${QM_SESSION_DIR:?no Wine session: run wine-session.sh start first}"
# shellcheck source=/dev/null
source "$QM_SESSION_DIR/session.env"
source "$here/wine-env.sh"
size=${QM_DESKTOP:-1920x1080}
if [ "$(cat "$QM_SESSION_DIR/desktop" 2>/dev/null)" != "$size" ]; then
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$size" /f >/dev/null 2>&1
  # The desktop keeps its size while it lives: end it so the next program makes a new one.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  wineserver -p
  echo "$size" >"$QM_SESSION_DIR/desktop"
fi
exec wine "$@"
