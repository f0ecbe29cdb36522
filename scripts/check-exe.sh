#!/usr/bin/env bash
# Checks a built Windows executable: PE32 for i386 with the GUI subsystem, ASLR and DEP on,
# no section both writable and executable, and only Windows system DLLs imported. Prints its size.
#   check-exe.sh EXE
set -uo pipefail  # no -e: each check reports its own failure
exe=${1:?usage: check-exe.sh EXE}
objdump=${QM_OBJDUMP:-i686-w64-mingw32-objdump}
[ -f "$exe" ] || { echo "check-exe: no such file: $exe" >&2; exit 1; }

u16() { od -An -tu2 -j "$1" -N2 "$exe" | tr -d ' '; }
u32() { od -An -tu4 -j "$1" -N4 "$exe" | tr -d ' '; }
hex() { printf '0x%x' "$1"; }

failures=0
check() {  # check WHAT COMMAND...: the check holds when the command succeeds
  local what=$1
  shift
  if "$@"; then echo "  ok    $what"; else echo "  FAIL  $what"; failures=$((failures + 1)); fi
}

echo "check-exe: $exe"
check "MZ header" [ "$(u16 0)" = 23117 ]                       # "MZ"
pe=$(u32 60)
check "PE signature" [ "$(u32 "$pe")" = 17744 ]                 # "PE\0\0"
machine=$(u16 $((pe + 4)))
check "machine i386 ($(hex "$machine"))" [ "$machine" = 332 ]  # 0x14c
sections=$(u16 $((pe + 6)))
optSize=$(u16 $((pe + 20)))
opt=$((pe + 24))
magic=$(u16 "$opt")
check "PE32 optional header ($(hex "$magic"))" [ "$magic" = 267 ]  # 0x10b
subsystem=$(u16 $((opt + 68)))
check "GUI subsystem ($subsystem)" [ "$subsystem" = 2 ]
dll=$(u16 $((opt + 70)))
check "DYNAMIC_BASE ($(hex "$dll"))" [ $((dll & 0x40)) != 0 ]
check "NX_COMPAT ($(hex "$dll"))" [ $((dll & 0x100)) != 0 ]
# A relocatable image needs its relocations kept, or the loader cannot move it.
check "relocations kept" [ $(( $(u16 $((pe + 22))) & 1 )) = 0 ]

table=$((opt + optSize))
wx=""
for ((i = 0; i < sections; i++)); do
  at=$((table + 40 * i))
  name=$(dd if="$exe" bs=1 skip="$at" count=8 2>/dev/null | tr -d '\0')
  flags=$(u32 $((at + 36)))
  if [ $((flags & 0x20000000)) != 0 ] && [ $((flags & 0x80000000)) != 0 ]; then wx="$wx $name"; fi
done
check "no section both writable and executable${wx:+ (found:$wx)}" [ -z "$wx" ]

allowed=" kernel32.dll user32.dll gdi32.dll gdiplus.dll msvcrt.dll ole32.dll oleaut32.dll shlwapi.dll shell32.dll
 advapi32.dll comctl32.dll uxtheme.dll msimg32.dll imm32.dll winmm.dll psapi.dll version.dll "
imports=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
check "import table read" [ -n "$imports" ]
outside=""
for d in $imports; do
  case "$allowed" in *" $d "*) ;; *) outside="$outside $d" ;; esac
done
check "only system DLLs imported ($(echo $imports))${outside:+; not allowed:$outside}" [ -z "$outside" ]

echo "  size  $(stat -c %s "$exe") bytes"
[ "$failures" = 0 ] || { echo "check-exe: $failures check(s) failed" >&2; exit 1; }
