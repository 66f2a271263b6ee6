#!/usr/bin/env bash
# Fails when the archive of a headless library refers to a symbol that only the window part of
# wxWidgets defines (the core, adv and html libraries; wxBase is allowed). A static archive is
# never linked on its own, so such a reference would otherwise surface only when a program
# without the window library links that archive.
#
# Usage: check_headless_archives.sh <wx-config> <nm> <archive>...
set -euo pipefail

wx_config=$1
nm_tool=$2
shift 2
if [ $# -eq 0 ]; then
  echo "no archives to check" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The shared libraries of the window part: those that core, adv and html need beyond wxBase.
read -r -a gui_flags <<<"$("$wx_config" --libs core,adv,html)"
read -r -a base_flags <<<"$("$wx_config" --libs base)"
dirs=()
for flag in "${gui_flags[@]}"; do
  case $flag in -L*) dirs+=("${flag#-L}") ;; esac
done
dirs+=(/usr/local/lib /usr/lib /usr/lib/x86_64-linux-gnu)
gui_libraries=()
for flag in "${gui_flags[@]}"; do
  case $flag in -l*) ;; *) continue ;; esac
  case " ${base_flags[*]} " in *" $flag "*) continue ;; esac
  for dir in "${dirs[@]}"; do
    if [ -e "$dir/lib${flag#-l}.so" ]; then
      gui_libraries+=("$dir/lib${flag#-l}.so")
      break
    fi
  done
done
if [ ${#gui_libraries[@]} -eq 0 ]; then
  echo "the window libraries of wxWidgets were not found (wx-config --libs core,adv,html)" >&2
  exit 2
fi

# Every symbol they define, without its version suffix.
for library in "${gui_libraries[@]}"; do
  "$nm_tool" -D --defined-only "$library" | awk 'NF >= 3 && $2 != "A" { sub(/@.*/, "", $3); print $3 }'
done | sort -u >"$work/gui_symbols"
if [ ! -s "$work/gui_symbols" ]; then
  echo "no symbols read from ${gui_libraries[*]}" >&2
  exit 2
fi

status=0
for archive in "$@"; do
  if [ ! -f "$archive" ]; then
    echo "$archive is missing (build everything first)" >&2
    exit 2
  fi
  # "archive:member.o:   U symbol" for each undefined reference of each member.
  "$nm_tool" -A -u "$archive" 2>/dev/null |
    awk 'NR == FNR { gui[$1] = 1; next }
         $(NF - 1) == "U" && ($NF in gui) { n = split($1, parts, ":"); print parts[n - 1], $NF }' \
      "$work/gui_symbols" - >"$work/found"
  if [ -s "$work/found" ]; then
    status=1
    echo "$(basename "$archive") is headless but refers to the window library:"
    sort -u "$work/found" | head -n 20 | while read -r member symbol; do
      echo "  $member: $(echo "$symbol" | c++filt)"
    done
  fi
done
if [ $status -eq 0 ]; then
  echo "checked $# headless archives against ${gui_libraries[*]}"
fi
exit $status
