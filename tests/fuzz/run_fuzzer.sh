#!/usr/bin/env bash
# Runs one libFuzzer target from its corpus for FUZZ_SECONDS (default 20).
# Usage: run_fuzzer.sh FUZZER CORPUS_DIR ARTIFACT_DIR
set -euo pipefail
mkdir -p "$2" "$3"
# Absolute paths: the targets work in a directory of their own.
fuzzer=$(realpath "$1") corpus=$(realpath "$2") artifacts=$(realpath "$3")
# The target works in a directory under this one; it goes however the target ends
# (a crash, a time-out, a signal), not only when the target ends normally.
shm=/dev/shm
[ -w "$shm" ] || shm=/tmp
VONTEL_FUZZ_DIR=$(mktemp -d "$shm/vontel-fuzz-run-XXXXXX")
export VONTEL_FUZZ_DIR
trap 'rm -rf "$VONTEL_FUZZ_DIR"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
"$fuzzer" -max_total_time="${FUZZ_SECONDS:-20}" -timeout=10 -rss_limit_mb=1024 \
  -print_final_stats=1 -artifact_prefix="$artifacts/$(basename "$fuzzer")-" "$corpus"
