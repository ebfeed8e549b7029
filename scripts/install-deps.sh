#!/bin/sh
# Installs the Debian packages the build and tests need. Idempotent; quiet
# when everything is already there.
set -eu

packages="g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev libncurses-dev tmux libedit-dev liblua5.4-dev libcups2-dev cups poppler-utils libpq-dev postgresql"

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing:$missing"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >/dev/null
