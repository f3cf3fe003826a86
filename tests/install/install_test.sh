#!/usr/bin/env bash
# install_test.sh BUILD VERSION: installs the build into a temporary prefix,
# stripped as ./tx install does, and checks what was installed.
set -uo pipefail
build=$1 version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
if ! cmake --install "$build" --prefix "$prefix" --strip >"$prefix.log" 2>&1; then
  cat "$prefix.log" >&2; rm -f "$prefix.log"; exit 1
fi
rm -f "$prefix.log"
"$(dirname "$0")/check_installed.sh" "$prefix" "$version"
