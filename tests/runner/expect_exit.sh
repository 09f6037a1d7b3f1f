#!/bin/sh
# expect_exit.sh CODE TEXT COMMAND...: the command must exit with CODE and print TEXT.
code=$1 text=$2
shift 2
out=$("$@" 2>&1)
got=$?
printf '%s\n' "$out"
[ "$got" -eq "$code" ] || { echo "expected exit $code, got $got"; exit 1; }
printf '%s' "$out" | grep -qF -- "$text" || { echo "expected the output to say: $text"; exit 1; }
