#!/bin/sh
# Builds one configuration (release or check) into build/<config>; further
# arguments name the targets to build (default: all).
set -eu
config="${1:-release}"
[ $# -gt 0 ] && shift
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build/$config" -G Ninja -DCMAKE_BUILD_TYPE="$config" >/dev/null
if [ $# -gt 0 ]; then
  for target in "$@"; do set -- "$@" --target "$target"; shift; done
  cmake --build "$root/build/$config" "$@"
else
  cmake --build "$root/build/$config"
fi
