#!/usr/bin/env bash
# scripts/bootstrap's web group takes Debian's npm only where no npm command is found (a node
# installed from elsewhere brings its own npm, which Debian's would conflict with), and no other
# group takes it. The bootstrap runs on a PATH of stand-ins: a dpkg-query that knows no package,
# an apt-get that writes down what it was asked to install, and an npm or none.
#   npm_check.sh SCRIPTS_BOOTSTRAP
set -euo pipefail
bootstrap=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
for tool in bash grep id; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\necho "$*" >>"%s/installed"\n' "$work" >"$work/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

failures=0
# group | an npm on PATH | npm installed
while IFS='|' read -r group has_npm wanted; do
  rm -f "$work/bin/npm" "$work/installed"
  if [[ $has_npm == yes ]]; then printf '#!/bin/sh\n' >"$work/bin/npm" && chmod +x "$work/bin/npm"; fi
  # Unquoted: the bootstrap without a group gets no argument.
  PATH="$work/bin" bash "$bootstrap" $group >/dev/null
  got=no
  if [[ " $(cat "$work/installed") " == *" npm "* ]]; then got=yes; fi
  if [[ $got != "$wanted" ]]; then
    echo "bootstrap ${group:-(no group)}, npm on PATH: $has_npm: npm installed: $got, wanted $wanted ($(cat "$work/installed"))" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
web|no|yes
web|yes|no
|no|no
lint|no|no
CASES

if ((failures > 0)); then exit 1; fi
echo "npm_check: npm is installed by the web group where no npm is found, and only there"
