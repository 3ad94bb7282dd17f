#!/bin/sh
# Runs a command in as much of the packaged services' sandbox as a test can make without systemd:
#
#     sandboxed.sh UMASK WRITABLE_FOLDER -- COMMAND [ARGUMENT...]
#
# The root file system is read-only but for the one folder (ProtectSystem=strict, ReadWritePaths=), the
# command has no capabilities and cannot gain any (CapabilityBoundingSet=, NoNewPrivileges=true), and
# it makes its files under the umask (UMask=). A private mount namespace holds the read-only view; a
# user namespace is added where the caller is not root.
set -eu
if [ "${SANDBOXED_INSIDE:-}" != 1 ]; then
    as_root=
    [ "$(id -u)" -eq 0 ] || as_root=--map-root-user
    SANDBOXED_INSIDE=1 exec unshare $as_root --mount --propagation private /bin/sh "$0" "$@"
fi
mask=$1
writable=$2
[ "$3" = -- ] || { echo "usage: sandboxed.sh UMASK WRITABLE_FOLDER -- COMMAND [ARGUMENT...]" >&2; exit 2; }
shift 3
mount --bind "$writable" "$writable"
mount -o remount,bind,ro /
umask "$mask"
unset SANDBOXED_INSIDE
exec setpriv --no-new-privs --bounding-set=-all --inh-caps=-all -- "$@"
