#!/usr/bin/env bash
# check_installed.sh PREFIX VERSION: runs what is installed below PREFIX (by
# `cmake --install` or from the Debian package) as a user would, away from
# the build: every program answers --version, has a man page that renders
# cleanly, and the bound copies still carry their help data and manual.
# Prints each fault and exits 1 when there was one.
set -uo pipefail
prefix=$1 version=$2
faults=0
fault() { echo "check_installed: $*" >&2; faults=$((faults + 1)); }

programs=(txexe txexem txtsr txtsrm txsave txdos txed txdocs txlib demohlp txhc txbind txmanual)
[ -e "$prefix/bin/txview" ] && programs+=(txview)

# Exactly the programs, nothing else (no example program, no test stand-ins).
expected=$(printf '%s\n' "${programs[@]}" | sort)
found=$(ls "$prefix/bin" 2>/dev/null | sort)
[ "$found" = "$expected" ] || fault "bin/ holds [$(echo $found)], expected [$(echo $expected)]"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

for p in "${programs[@]}"; do
  exe=$prefix/bin/$p
  [ -x "$exe" ] || { fault "$p is not installed as an executable"; continue; }
  out=$("$exe" --version 2>"$work/err"); status=$?
  [ "$status" -eq 0 ] || fault "$p --version exits $status"
  [ "$out" = "$p (Tarvix) $version" ] || fault "$p --version prints '$out'"
  [ -s "$work/err" ] && fault "$p --version writes to standard error: $(cat "$work/err")"
  page=$prefix/share/man/man1/$p.1
  if [ ! -f "$page" ]; then
    fault "no man page share/man/man1/$p.1"
  elif command -v groff >/dev/null; then
    warnings=$(groff -man -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fault "$p.1 renders with warnings: $warnings"
  fi
done

# The bound copies are stripped programs with their data intact.
for p in txlib demohlp txdocs; do
  if readelf -S "$prefix/bin/$p" 2>/dev/null | grep -q '\.debug_'; then fault "$p carries debugging information"; fi
done

# Each headless run ends waiting for a key (status 3) with its screen dumped.
screen() {  # screen NAME KEYS: the final screen of a headless run
  "$prefix/bin/$1" --keys "$2" --dump - 2>/dev/null
  [ $? -eq 3 ] || fault "$1 --keys '$2' did not end waiting for input"
}
out=$(screen txlib "")
grep -q 'Tarvix Help  -  Contents' <<<"$out" || fault "txlib does not show its contents screen: $(head -5 <<<"$out")"
grep -q 'terminated with error' <<<"$out" && fault "txlib reports an error"
out=$(screen demohlp '"ERFLAG" C-S-F1')
grep -q 'Error codes in ErFlag' <<<"$out" || fault "demohlp does not pop up the ERFLAG screen: $(head -5 <<<"$out")"
out=$(screen txdocs "")
grep -q 'instruction manual' <<<"$out" || fault "txdocs does not show its title screen: $(head -5 <<<"$out")"
grep -qi 'no manual' <<<"$out" && fault "txdocs carries no manual"
# An unbound viewer signs on and reports that it has no help data, as delivered.
out=$("$prefix/bin/txexe" --dump - 2>/dev/null)
grep -q 'Program terminated with error: -1' <<<"$out" || fault "txexe without help data: $(head -5 <<<"$out")"

# The tools work from the installed files: compile, bind into the installed
# viewer, and show the result.
txh=$prefix/share/doc/tarvix/examples/tarvix.txh
if "$prefix/bin/txhc" "$txh" mine.hlp && "$prefix/bin/txbind" "$prefix/bin/txexem" mine.hlp myhelp; then
  out=$(./myhelp --dump - 2>/dev/null)
  grep -q 'Tarvix Help  -  Contents' <<<"$out" || fault "a copy bound with the installed tools shows: $(head -5 <<<"$out")"
else
  fault "the installed txhc and txbind cannot bind the example help"
fi
[ -x "$prefix/lib/tarvix/txdocs" ] || fault "no lib/tarvix/txdocs for txmanual"
if "$prefix/bin/txmanual" "$prefix/lib/tarvix/txdocs" "$prefix/share/doc/tarvix/tarvix.txt" mydocs; then
  out=$(./mydocs --dump - 2>/dev/null)
  grep -q 'instruction manual' <<<"$out" || fault "a manual bound with the installed txmanual shows: $(head -5 <<<"$out")"
else
  fault "the installed txmanual cannot bind the manual"
fi

docs=$prefix/share/doc/tarvix
for doc in README.md help-source.md tarvix.txt host.md adding-a-program.md copyright examples/tarvix.txh; do
  [ -s "$docs/$doc" ] || fault "no share/doc/tarvix/$doc"
done
# The installed documents name installed programs, and each document they
# name in backquotes is installed beside them.
for doc in "$docs"/*.md; do
  grep -n 'build/bin' "$doc" >/dev/null && fault "$(basename "$doc") names build/bin: $(grep -m1 'build/bin' "$doc")"
  for named in $(grep -oE '`[A-Za-z0-9_/-]+\.(md|txt|txh)`' "$doc" | tr -d '`' | sort -u); do
    case $named in */*.md | *.md | tarvix.txt | examples/*) [ -e "$docs/$named" ] ||
      fault "$(basename "$doc") names $named, which is not installed";; esac
  done
done

[ "$faults" -eq 0 ] && echo "check_installed: $prefix: ${#programs[@]} programs, all sound"
[ "$faults" -eq 0 ]
