#!/usr/bin/env bash
# Makes the Wine prefix and the locale once: fonts mapped as on a Chinese Windows, unmanaged windows.
set -euo pipefail
if [ ! -d "$LOCPATH/zh_CN.UTF-8" ]; then
  mkdir -p "$LOCPATH"
  localedef -i zh_CN -f UTF-8 "$LOCPATH/zh_CN.UTF-8" 2>/dev/null || [ -d "$LOCPATH/zh_CN.UTF-8" ]
fi
[ -f "$WINEPREFIX/.quillmoor-ready" ] && exit 0
wineboot -i >/dev/null 2>&1
reg() { wine reg add "$@" /f >/dev/null 2>&1; }
for f in "微软雅黑" "宋体" "黑体" "Microsoft YaHei" "SimSun" "SimHei"; do
  reg 'HKCU\Software\Wine\Fonts\Replacements' /v "$f" /d "WenQuanYi Micro Hei"
done
for f in "Tahoma" "Microsoft Sans Serif"; do
  reg 'HKCU\Software\Wine\Fonts\Replacements' /v "$f" /d "DejaVu Sans"
done
reg 'HKCU\Software\Wine\X11 Driver' /v Managed /d N
wineserver -w
touch "$WINEPREFIX/.quillmoor-ready"
