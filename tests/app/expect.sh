#!/usr/bin/env bash
# expect.sh CODE PATTERN COMMAND...: runs COMMAND and passes when it exits with
# CODE and its output (both streams) matches the extended regular expression
# PATTERN. The output is shown either way, for the test log.
set -u
code=$1 pattern=$2
shift 2
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne "$code" ]; then echo "expect.sh: exit code $status, expected $code" >&2; exit 1; fi
if ! grep -Eq -- "$pattern" <<<"$output"; then echo "expect.sh: no line matches: $pattern" >&2; exit 1; fi
