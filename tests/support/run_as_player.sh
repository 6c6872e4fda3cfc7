#!/usr/bin/env bash
# run_as_player.sh PROGRAM [ARG...]: runs PROGRAM as an ordinary user, for
# the cases where permission bits must apply: as the user nobody when run by
# root (CI is), from a copy in a folder that user can read, since the build
# tree may be private; as the caller otherwise.
set -euo pipefail
program=$1
shift
if [ "$(id -u)" -ne 0 ]; then
    exec "$program" "$@"
fi
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp "$program" "$copy/"
chmod -R a+rX "$copy"
# GoogleTest's marker of a run that ended early goes where nobody can write.
marker=${TEST_PREMATURE_EXIT_FILE:-}
if [ -n "$marker" ]; then
    export TEST_PREMATURE_EXIT_FILE="$copy/running"
    chmod 777 "$copy"
    rm -f "$marker"
fi
cd "$copy"
status=0
setpriv --reuid=65534 --regid=65534 --clear-groups "$copy/$(basename "$program")" "$@" || status=$?
if [ -n "$marker" ] && [ -e "$copy/running" ]; then touch "$marker"; fi
exit "$status"
