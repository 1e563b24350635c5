#!/usr/bin/env bash
# Questions a simulated learner needs on 24 notes under uniform, automatic
# and review weighting (bench/SimulatedLearner.cpp), for both memory models
# and two session lengths. Prints each table with its medians and ratios.
# usage: bench/simulated-learner.sh [SEEDS [BUILD_DIR]]   (BUILD_DIR: a Release build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seeds="${1:-200}"
build="$(realpath "${2:-$here/../build/rel}")"
cmake --build "$build" --target fipplemate_simulated_learner > /dev/null
tool="$build/bench/fipplemate_simulated_learner"

for model in fsrs exp; do
  for perDay in 40 20; do
    "$tool" "$seeds" "$perDay" "$model"
    echo
  done
done
