/*
 * Checks the boat model and every model named in the model list. Each is read with the game's
 * model reader at the scale the list gives it. CheckModelFile then tests colour range, triangle
 * area and the corner normals, and reports counts per file, not per triangle. CheckModels walks
 * the list with the game's own list reader. It checks each distinct name once and reports
 * list-level faults: empty names, a trailing name without scales, and too many entries.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "check_data.h"
#include "common/level_io.h"
#include "render/model_file.h"
#include "render/model_list.h"

namespace {
// Entries past this count are not loaded by the game. The count includes empty and repeated names.
constexpr int MaxListedModels = 125;

float Length(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Read by the game's own model reading at the scales the game draws it with, plus what the
// game does not test: colours from 0 to 1, triangles with an area, unit normals that point
// out of the face they belong to.
void CheckModelFile(const std::string& path, const float scale[3], std::vector<std::string>& problems) {
  TModelData model;
  try {
    model = ReadModel(path, scale[0], scale[1], scale[2]);
  } catch (const std::exception& e) {
    problems.push_back(std::string("The model file ") + path + " cannot be read: " + e.what());
    return;
  }
  if (model.Triangles.empty()) {
    problems.push_back("The model file " + path + " holds no triangles, so the model is invisible.");
    return;
  }
  int badColours = 0, flat = 0, badNormals = 0;
  // Written as a negated range test so that a NaN component also counts as out of range.
  auto colourOk = [](const float c[3]) {
    for (int k = 0; k < 3; ++k)
      if (!(c[k] >= 0 && c[k] <= 1)) return false;
    return true;
  };
  // The model's first colour is checked even when no triangle carries its own colour.
  if (!colourOk(model.FirstColor)) ++badColours;
  for (const TModelTriangle& t : model.Triangles) {
    if (t.HasColor && !colourOk(t.Color)) ++badColours;
    float e1[3], e2[3], n[3];
    // Both edges start from corner 0, so the cross product below follows the corners' winding
    // order.
    for (int k = 0; k < 3; ++k) e1[k] = t.Corner[1][k] - t.Corner[0][k], e2[k] = t.Corner[2][k] - t.Corner[0][k];
    // n = e1 × e2. Its direction is the face normal given by the winding, and its length is twice
    // the triangle's area.
    n[0] = e1[1] * e2[2] - e1[2] * e2[1];
    n[1] = e1[2] * e2[0] - e1[0] * e2[2];
    n[2] = e1[0] * e2[1] - e1[1] * e2[0];
    // Triangles with (doubled) area below 1e-6 are counted as flat, and their normals are skipped
    // because n has no usable direction.
    if (Length(n) < 1e-6f) {
      ++flat;
      continue;
    }
    for (int c = 0; c < 3; ++c) {
      float l = Length(t.Normal[c]);
      float d = (n[0] * t.Normal[c][0] + n[1] * t.Normal[c][1] + n[2] * t.Normal[c][2]);
      // Each corner is judged on its own, so one triangle can add up to 3. A normal must be within
      // 0.01 of length 1 and have a positive dot product with n.
      if (std::fabs(l - 1) > 0.01f || d <= 0) ++badNormals;
    }
  }
  if (badColours)
    problems.push_back("The model file " + path + " has " + std::to_string(badColours) +
                       " colours outside 0 to 1.");
  if (flat)
    problems.push_back("The model file " + path + " has " + std::to_string(flat) +
                       " triangles without area.");
  if (badNormals)
    problems.push_back("The model file " + path + " has " + std::to_string(badNormals) +
                       " corner normals that are not of length 1 or point into the model.");
}
}  // namespace

void CheckModels(const std::string& dir, std::vector<std::string>& problems) {
  // The boat model is checked at scale 1 on every axis, before and apart from the list.
  const float unscaled[3] = {1, 1, 1};
  CheckModelFile(JoinPath(dir, "vontel.rib"), unscaled, problems);
  std::string listPath = JoinPath(dir, "models.cfg");
  if (!std::filesystem::exists(listPath)) {
    problems.push_back("The model list " + listPath + " is missing.");
    return;
  }
  try {
    // The game's own reader of the list: it refuses what the game refuses, with its words.
    TModelListReader list(listPath);
    // Names already checked, searched linearly. A repeated name is counted in `entries` but its
    // file is read only once.
    std::vector<std::string> checked;
    int entries = 0;
    TModelEntry entry;
    while (list.Next(entry)) {
      ++entries;
      if (entry.Name.empty()) {
        problems.push_back("Line " + std::to_string(entry.NameLine) + " of the model list " + listPath +
                           " should name a model but is empty.");
      } else if (std::find(checked.begin(), checked.end(), entry.Name) == checked.end()) {
        checked.push_back(entry.Name);
        std::string file = JoinPath(dir, entry.Name + ".rib");
        if (!std::filesystem::exists(file))
          problems.push_back("The model list " + listPath + " names the model " + entry.Name + ", but " +
                             file + " is missing.");
        else
          CheckModelFile(file, entry.Scale, problems);
      }
    }
    // After the loop `entry` holds whatever the last Next call left. A name there means the list
    // stopped after a name line without its scales.
    if (!entry.Name.empty())
      problems.push_back("The model list " + listPath + " ends with the name " + entry.Name +
                         " without its three scales; the game skips it.");
    if (entries > MaxListedModels)
      problems.push_back("The model list " + listPath + " has " + std::to_string(entries) +
                         " entries; only the first 125 are loaded.");
  } catch (const std::exception& e) {
    // An exception from the list reader ends the walk, but problems already found for earlier
    // entries stay in the list.
    problems.push_back(std::string("The model list is wrong: ") + e.what());
  }
}
