#!/bin/sh
# Builds one configuration (release or check) into build/<config>.
set -eu
config="${1:-release}"
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build/$config" -G Ninja -DCMAKE_BUILD_TYPE="$config" >/dev/null
cmake --build "$root/build/$config"
