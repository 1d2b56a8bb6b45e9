/*
 * Reads data/models.cfg as entries of a name line and three scale lines, checks each scale, and
 * loads each named model from data/<name>.rib into odd slots of the model table.
 */
#include <cmath>

#include "render/loaders.h"
#include "render/model_list.h"
#include "render/render_state.h"
#include "core/errors.h"

// Three scale lines written with a comma as decimal mark.
static void ReadScales(TTextLines& list, TModelEntry& entry) {
  for (float& scale : entry.Scale) {
    std::string line = list.ReadLine();
    scale = ReadNumber(line, ',', list.Path(), list.LineNumber());
    std::string where = "\"" + list.Path() + "\", line " + std::to_string(list.LineNumber());
    if (scale == 0.0f) throw ConvertError(where + ": a model cannot be scaled by 0.");
    // The model's display list scales back by 1 / scale, which must be a number.
    if (!std::isfinite(1.0f / scale))
      throw ConvertError(where + ": the scale \"" + TrimText(line) + "\" is too small.");
  }
}

bool TModelListReader::Next(TModelEntry& entry) {
  entry.Name = list_.ReadLine();
  entry.NameLine = list_.LineNumber();
  // The end is tested only after the name line is read, so a trailing name without scales ends the
  // list; the first entry is never refused, so an empty list fails on its first scale as a missing
  // number.
  if (entries_ > 0 && list_.AtEnd()) return false;
  ReadScales(list_, entry);
  ++entries_;
  return true;
}

void LoadModelList(const std::string& path) {
  TModelListReader list(path);
  TModelEntry entry;
  list.Next(entry);
  // The first entry goes to slot 5 and each next one two slots on, up to 253: at most 125 models,
  // and entries after that are not read.
  for (int slot = 5; slot < 255; slot += 2) {
    ModelTable[slot] =
        LoadModel("data/" + entry.Name + ".rib", entry.Scale[0], entry.Scale[1], entry.Scale[2]);
    if (!list.Next(entry)) break;
  }
}
