#!/bin/sh
# Installs what is needed, builds check (sanitizers) and runs every test.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" check
cd "$root/build/check"
ctest --output-on-failure -j "$(nproc)"
