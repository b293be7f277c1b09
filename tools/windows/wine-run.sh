#!/bin/bash
# wine-run.sh [--prefix DIR] [--dll-path DIR]... PROGRAM.exe [ARGUMENT...]
# Runs a Windows program under Wine, as ctest's emulator for the cross-built
# tests and by hand: in its own Wine prefix (made on first use, under a lock,
# with the line-edit font fixed), with the DLL folders on its search path and
# the Qt settings that Wine would otherwise hide from it.
#   --prefix DIR     the Wine prefix (default $WINEPREFIX, else ~/.wine-geocalc)
#   --dll-path DIR   a folder of DLLs the program loads (Qt's bin, the mingw
#                    runtime); may be given more than once
# QT_* variables reach the program as Wine lets them: renamed WINEQT_*.
# As root it runs without the capabilities that override permission bits, so
# that a file with the read-only attribute is refused as on Windows.
# The exit status is the program's.
set -euo pipefail
# Wine keeps the read-only attribute as cleared write bits, which root would
# write through: Wine and the server it starts run without that override.
if [ "$(id -u)" = 0 ] && [ -z "${GEOCALC_WINE_NO_OVERRIDE:-}" ] && command -v setpriv >/dev/null; then
    export GEOCALC_WINE_NO_OVERRIDE=1
    exec setpriv --inh-caps=-dac_override,-dac_read_search \
        --bounding-set=-dac_override,-dac_read_search "$0" "$@"
fi
prefix=${WINEPREFIX:-$HOME/.wine-geocalc}
dll_paths=()
while [ $# -gt 0 ]; do
    case $1 in
    --prefix)
        prefix=$2
        shift 2
        ;;
    --dll-path)
        dll_paths+=("$2")
        shift 2
        ;;
    *) break ;;
    esac
done
if [ $# -eq 0 ]; then
    echo "usage: $0 [--prefix DIR] [--dll-path DIR]... PROGRAM.exe [ARGUMENT...]" >&2
    exit 2
fi

wine=$(command -v wine || command -v wine64)
# Wine names files in the locale's character set: without UTF-8 a Cyrillic
# folder cannot be made. A locale the caller chose with LC_ALL stays.
if [ -z "${LC_ALL:-}" ] && [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
    export LC_CTYPE=C.UTF-8
fi
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko prompts.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# One prefix made once, whoever runs first.
mkdir -p "$(dirname "$prefix")"
(
    flock 8
    if [ ! -f "$prefix/.geocalc-ready" ]; then
        # A prefix that wineboot did not finish is not marked ready: the next
        # run makes it again. Its output goes to a file: the services it
        # starts would hold a pipe open as long as the server runs.
        if ! "$wine" wineboot --init >"$prefix.wineboot.log" 2>&1; then
            echo "$0: wineboot --init failed in $prefix (log: $prefix.wineboot.log):" >&2
            tail -n 20 "$prefix.wineboot.log" >&2
            exit 1
        fi
        # Wine's "MS Shell Dlg" is a font without Latin or Cyrillic digits:
        # every line edit's text would be invisible.
        for face in 'MS Shell Dlg' 'MS Shell Dlg 2'; do
            "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ \
                /d 'DejaVu Sans' /f >/dev/null 2>&1
        done
        wineserver -w 2>/dev/null || true
        touch "$prefix/.geocalc-ready"
    fi
) 8>"$prefix.lock"

path=""
for dir in "${dll_paths[@]}"; do path+="${path:+;}$(windows_path "$dir")"; done
[ -z "${WINEPATH:-}" ] || path+="${path:+;}$WINEPATH"
export WINEPATH=$path

# Wine passes no QT_* variable on: hand each one over as WINEQT_*.
while IFS='=' read -r name _; do
    case $name in
    QT_*) export "WINE$name=${!name}" ;;
    esac
done < <(env)
# The offscreen platform looks for its fonts beside the program otherwise.
if [ -z "${WINEQT_QPA_FONTDIR:-}" ] && [ -d /usr/share/fonts/truetype/dejavu ]; then
    export WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\dejavu'
fi
# Qt's messages, and QtTest's log, go to the debugger channel otherwise.
export WINEQT_FORCE_STDERR_LOGGING=1
# A server that outlives each test keeps the next start short. The services
# it runs start with its first program, and would hold that program's output
# open until the server ends (ctest waits for it): a first program of our own
# starts them without it.
wineserver -p30 >/dev/null 2>&1 </dev/null || true
"$wine" cmd /c exit >/dev/null 2>&1 </dev/null || true

exec "$wine" "$@"
