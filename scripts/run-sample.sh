#!/bin/sh
# Installs what is needed, builds release and runs the Corvane sample.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release corvane
# The sample's definition files are its data folder; the run reports on
# standard error how far the start gets.
cd "$root/sample"
exec "$root/build/release/app/corvane" /DPATH:. "$@"
