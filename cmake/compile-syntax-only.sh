#!/bin/sh
# The compiler launcher of the include check (cmake/IncludeCheck.cmake): runs the compile command it
# is given with -fsyntax-only instead of generating code (without -c and -o, which the parser does
# not use), keeps the dependency file, and on success leaves an empty object file, the build's stamp
# that the source was checked.
out=
skip=0
first=1
for arg in "$@"; do
  if [ "$first" = 1 ]; then
    set --
    first=0
  fi
  if [ "$skip" = 1 ]; then
    out=$arg
    skip=0
    continue
  fi
  case "$arg" in
    -o) skip=1 ;;
    -c) ;;
    *) set -- "$@" "$arg" ;;
  esac
done
"$@" -fsyntax-only || exit
if [ -n "$out" ]; then
  : > "$out"
fi
