#!/usr/bin/env bash
# Runs the whole test suite, stopping at the first failure:
#  1. the tests of the ci build (g++, warnings as errors);
#  2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer (clang), which also run every
#     fuzz target once over its seed corpus;
#  3. the thread, audio and playback tests built with ThreadSanitizer;
#  4. each fuzz target for a bounded time from its seed corpus; a crash, a leak or a hang fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
for workflow in test asan tsan fuzz; do
    cmake --workflow --preset "$workflow"
done
