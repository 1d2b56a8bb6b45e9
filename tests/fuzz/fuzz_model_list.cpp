// Feeds arbitrary bytes to the model list loader as data/models.cfg. Each model the
// generated data set holds (VONTEL_FUZZ_DATA names it; the corpus's lists name its models)
// is there as a one-triangle model, so the loader gets past the first entry quickly; the
// model files themselves have a fuzz target of their own. The display lists are recorded
// by the GL stand-in. The loader may refuse the list in words; what it loads
// must fill odd slots from 5 with finite, whole display lists.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "harness.h"
#include "gl_recorder.h"
#include "render/model_list.h"
#include "render/render_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* dataSet = std::getenv("VONTEL_FUZZ_DATA");
  std::filesystem::path names = dataSet ? std::filesystem::absolute(dataSet) : "";
  FuzzWorkDir();
  std::string model;
  for (int k = 1; k <= 13; ++k) model += "# header line\r\n";
  model += "Color [0.5 0.5 0.5]\r\n";
  model += "Polygon \"P\" [0 0 0 1 0 0 1 1 0] \"N\" [0 0 1 0 0 1 0 0 1]\r\n";
  if (!names.empty())
    for (const auto& entry : std::filesystem::directory_iterator(names))
      if (entry.path().extension() == ".rib")
        WriteFuzzFile("data/" + entry.path().filename().string(), (const uint8_t*)model.data(),
                      model.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("data/models.cfg", data, size);
  std::memset(ModelTable, 0, sizeof ModelTable);
  GlRecord = TGlRecord();
  bool loaded = Refusable([] { LoadModelList("data/models.cfg"); });
  FUZZ_REQUIRE(!GlRecord.InList && !GlRecord.InBegin && !GlRecord.OutOfOrder);
  FUZZ_REQUIRE(!GlRecord.NonFinite);
  for (int slot = 0; slot < 256; ++slot)
    if (slot < 5 || slot % 2 == 0) FUZZ_REQUIRE(ModelTable[slot] == 0);
  if (loaded) FUZZ_REQUIRE(ModelTable[5] != 0);
  return 0;
}
