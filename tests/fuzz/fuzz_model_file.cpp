// Feeds arbitrary bytes to the model loader as a model file: read, then compiled into a
// display list (recorded by the GL stand-in). The reader may refuse the file in words;
// what it accepts must compile into whole, finite triangles.
#include <cstdint>
#include <string>

#include "harness.h"
#include "gl_recorder.h"
#include "render/loaders.h"
#include "render/model_file.h"

static const char* const Path = "data/fuzz.rib";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorkDir();
  WriteFuzzFile(Path, data, size);

  TModelData model;
  if (!Refusable([&] { model = ReadModelFile(Path); })) return 0;
  GlRecord = TGlRecord();
  uint32_t list = LoadModel(Path, 2.5f, 1.0f, 0.5f);
  FUZZ_REQUIRE(list != 0);
  FUZZ_REQUIRE(!GlRecord.InList && !GlRecord.InBegin && !GlRecord.OutOfOrder);
  FUZZ_REQUIRE(!GlRecord.NonFinite);
  FUZZ_REQUIRE(GlRecord.Vertices == 3 * (long)model.Triangles.size());
  return 0;
}
