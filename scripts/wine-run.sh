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
# Every run gets a virtual desktop of its own: Wine takes the screen metrics from the desktop a process
# first attached to, so a desktop used again after another one may report the other's size. It is
# started here with none of our pipes, which a desktop started by the program would hold open.
count=$(( $(cat "$QM_SESSION_DIR/desktops" 2>/dev/null || echo 0) + 1 ))
echo "$count" >"$QM_SESSION_DIR/desktops"
# Named after this session too: no desktop of another session, or of an earlier one, is taken for ours.
name="D$size-$QM_SESSION_ID-$count"
setsid wine explorer /desktop="$name,$size" </dev/null >/dev/null 2>&1 &
for _ in $(seq 100); do pgrep -f "explorer.exe /desktop=$name," >/dev/null && break; sleep 0.05; done
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d "$name" /f </dev/null >/dev/null 2>&1
exec wine "$@"
