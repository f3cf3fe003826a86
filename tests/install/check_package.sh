#!/usr/bin/env bash
# check_package.sh DEB VERSION: checks the Debian package ./tx package made:
# its control fields and file list, what it installs (unpacked into a scratch
# folder and run there by check_installed.sh), and, as root, that dpkg
# installs and removes it cleanly in a scratch root.
set -uo pipefail
deb=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)
faults=0
fault() { echo "check_package: $*" >&2; faults=$((faults + 1)); }

[ "$(dpkg-deb -f "$deb" Package)" = tarvix ] || fault "the package is not named tarvix"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fault "the package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
# The viewers are static and terminfo is linked in; the prompt's programs
# need the processor and the terminal model.
for library in libc6 libunicorn2 libvterm0; do
  grep -q "$library" <<<"$depends" || fault "Depends ($depends) lacks $library"
done
files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/txlib ./usr/bin/txhc ./usr/share/man/man1/txlib.1 ./usr/share/doc/tarvix/help-source.md \
         ./usr/share/doc/tarvix/tarvix.txt ./usr/share/doc/tarvix/copyright ./usr/lib/tarvix/txdocs; do
  grep -qx "$f" <<<"$files" || fault "the package lacks $f"
done
grep -E '^\./(usr/)?(tests|include)/|standin|txexample' <<<"$files" && fault "the package holds files it should not"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/unpacked"
"$here/check_installed.sh" "$scratch/unpacked/usr" "$version" || faults=$((faults + 1))
grep -q '/usr/bin/txlib' "$scratch/unpacked/usr/share/doc/tarvix/README.md" ||
  fault "the installed README does not name /usr/bin/txlib"

if [ "$(id -u)" -eq 0 ]; then
  root=$scratch/root
  mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
  touch "$root/var/lib/dpkg/status"
  # The scratch root has no libraries registered, so the dependencies are not checked there.
  if dpkg --root="$root" --force-depends -i "$deb" >"$scratch/dpkg.log" 2>&1; then
    [ -x "$root/usr/bin/txlib" ] || fault "dpkg -i put no usr/bin/txlib in place"
    dpkg --root="$root" -r tarvix >>"$scratch/dpkg.log" 2>&1 || fault "dpkg -r failed: $(cat "$scratch/dpkg.log")"
    left=$(cd "$root" && find . -path ./var -prune -o ! -type d -print)
    [ -z "$left" ] || fault "dpkg -r left behind: $left"
  else
    fault "dpkg -i failed: $(cat "$scratch/dpkg.log")"
  fi
else
  echo "check_package: not root, so dpkg -i and -r in a scratch root were not tried"
fi

[ "$faults" -eq 0 ] && echo "check_package: $deb sound"
[ "$faults" -eq 0 ]
