#!/bin/sh
# Strips as Debian's own package builds do: the compiler's ident comments go
# with the symbols. The package build installs through this (CMAKE_STRIP).
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
