# Sourced: the Wine environment every run and test uses. QM_SESSION_DIR must be set.
export WINEARCH=win32
export WINEPREFIX=${QM_WINEPREFIX:-$QM_SESSION_DIR/prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# The simplified Chinese code page (936) is the ANSI code page, as on the system's home ground.
export LOCPATH=$QM_SESSION_DIR/locale
export LANG=zh_CN.UTF-8
unset LC_ALL
