#!/usr/bin/env bash
# Generates the data set and seeds each fuzz target's corpus from the files it reads.
# Usage: seed_corpus.sh DATAGEN WORK_DIR SEEDS_DIR
#   WORK_DIR/data           the generated data set
#   WORK_DIR/corpus/<name>  the corpus of fuzz_<name>; inputs a longer run found stay
#   SEEDS_DIR/<target>/     hand-made seeds of a target, copied in too where present
set -euo pipefail
shopt -s nullglob
datagen=$1 work=$2 seeds=$3
rm -rf "$work/data"
"$datagen" --no-title-music "$work/data" > /dev/null
data=$work/data
corpus=$work/corpus
mkdir -p "$corpus"

seed() {  # seed TARGET FILE...
  mkdir -p "$corpus/$1"
  local target=$1
  shift
  for f in "$@"; do cp "$f" "$corpus/$target/"; done
}

seed fuzz_config "$data"/vontel.cfg
seed fuzz_level_file "$data"/*.dcc
seed fuzz_model_file "$data"/*.rib
seed fuzz_model_list "$data"/models.cfg
seed fuzz_jpeg "$data"/*.jpg
# A grid input is the heightmap followed by the checkpoint layer.
mkdir -p "$corpus/fuzz_grids"
for height in "$data"/*.raw; do
  stem=${height%.raw}
  [ -f "${stem}add.raw" ] || continue
  cat "$height" "${stem}add.raw" > "$corpus/fuzz_grids/$(basename "$stem")"
done
if [ -d "$seeds" ]; then
  for dir in "$seeds"/*/; do
    [ -d "$dir" ] && seed "$(basename "$dir")" "$dir"*
  done
fi
for target in "$corpus"/*; do
  echo "seed_corpus: $(basename "$target"): $(ls "$target" | wc -l) inputs"
done
