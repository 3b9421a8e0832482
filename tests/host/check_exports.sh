#!/usr/bin/env bash
# The plug-in library exports its two entry names and nothing else.
# usage: check_exports.sh LIBRARY [TOOL]   (TOOL: nm for ELF, objdump for PE)
set -euo pipefail
lib=$1
tool=${2:-nm}
if [[ "$tool" == *objdump ]]; then
    names=$("$tool" -p "$lib" | awk '/Ordinal\/Name Pointer/ {t=1; next} t && /^[ \t]*\[/ {print $NF} t && /^[ \t]*$/ {t=0}' | sort | tr '\n' ' ')
else
    names=$("$tool" -D --defined-only "$lib" | awk '{print $NF}' | sort | tr '\n' ' ')
fi
if [[ "$names" != "VSTPluginMain main " ]]; then
    echo "exports of $lib: $names" >&2
    echo "0 passed, 1 failed"
    exit 1
fi
echo "exports of $lib: $names"
echo "1 passed, 0 failed"
