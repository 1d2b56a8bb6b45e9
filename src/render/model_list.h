#pragma once
// The model list data/models.cfg: four lines per entry (the model's name, then its scales
// along x, y and z, written with a comma as decimal mark). Entry k goes to slot 3 + 2k of
// the model table, at most to slot 253.
#include <string>

#include "render/model_text.h"

struct TModelEntry {
  std::string Name;
  float Scale[3];
  int NameLine;  // the line of the list that names the model
};

// Reads the list entry by entry, as the game loads it: the first entry always, a later one
// only when its name line is not the end of the file, so one empty line after the last
// entry is harmless. Needs no GL, so the data checker reads the list through it too.
class TModelListReader {
 public:
  // Throws FileError naming the file when it is missing or cannot be read.
  explicit TModelListReader(const std::string& path) : list_(path) {}
  // Fills `entry` and returns true, or returns false at the end of the list (`entry.Name`
  // then holds the last line, which names a model without scales when it is not empty).
  // Throws ConvertError naming the file and line of a scale the game cannot use.
  bool Next(TModelEntry& entry);
  const std::string& Path() const { return list_.Path(); }

 private:
  TTextLines list_;
  int entries_ = 0;
};

// Loads the listed models into the model table. Throws FileError or ConvertError naming
// the file and line.
void LoadModelList(const std::string& path);
