#!/usr/bin/env bash
# Runs one QtTest binary for CTest and judges its skips.
#
#     run-test.sh BINARY [ARGS...]
#
# QtTest counts initTestCase and cleanupTestCase as passed functions, so its totals cannot tell a
# test whose every real case skipped (a shared recording or a test peer missing) from one that ran.
# This reads the per-case lines instead: when nothing but those two passed and something skipped,
# it prints "all cases skipped", which CTest's skip rule reports as Skipped. A test that declares
# TACHORA_TEST_NEEDS_PEERS (test servers, an X server, gpsfake) must not skip in CI (CI=true),
# where its peers are installed: there a skipped run fails.
set -uo pipefail

log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || exit "$status"

real_passes=$(grep -E '^PASS   : ' "$log" | grep -vcE '::(initTestCase|cleanupTestCase)\(\)')
skips=$(grep -cE '^SKIP   : ' "$log")
if [ "$real_passes" -eq 0 ] && [ "$skips" -gt 0 ]; then
    if [ "${CI:-}" = true ] && [ -n "${TACHORA_TEST_NEEDS_PEERS:-}" ]; then
        echo "FAIL: every case skipped, but CI installs this test's peers: see the SKIP lines above"
        exit 1
    fi
    echo "tachora-test: all cases skipped"
fi
exit 0
