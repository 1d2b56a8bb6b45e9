/*
 * Holds the scenery model table and hands out its layer codes and the list of distinct model
 * files. A table of rows is turned once, on first use of SceneryModels, into a vector whose codes
 * rise by two from 5 in row order. SceneryCode searches that vector, and ModelFiles walks it to
 * give the boat first, then each file name once, in order of first appearance, with its mesh.
 */
#include "model_catalog.h"

namespace {
std::vector<SceneryModel> BuildList() {
  struct Row {
    const char* file;
    double sx, sy, sz;
    SceneryRole role;
    int seasons;
  };
  // The order is the layer code order: do not reorder without regenerating every level.
  const Row rows[] = {
      {"buoy", 1, 1, 1, SceneryRole::GateBuoy, AllSeasons},
      {"riverstones", 1, 1, 1, SceneryRole::GateStones, AllSeasons},
      {"riverstones", 1.2, 1, 1.2, SceneryRole::GateStones, AllSeasons},
      {"riverstones", 0.9, 1, 0.9, SceneryRole::GateStones, AllSeasons},
      {"riverstones", 1.1, 0.8, 1.3, SceneryRole::GateStones, AllSeasons},
      {"riverstones", 1.3, 0.9, 1.1, SceneryRole::GateStones, AllSeasons},
      {"pine", 1, 1, 1, SceneryRole::Tree, SummerOnly},
      {"spruce", 1, 1, 1, SceneryRole::Tree, SummerOnly},
      {"oak", 1, 1, 1, SceneryRole::Tree, SummerOnly},
      {"birch", 1, 1, 1, SceneryRole::Tree, SummerOnly},
      {"bush", 1, 1, 1, SceneryRole::Bush, SummerOnly},
      {"snowpine", 1, 1, 1, SceneryRole::Tree, WinterOnly},
      {"snowpine", 1.25, 1.5, 1.25, SceneryRole::Tree, WinterOnly},
      {"baretree", 1, 1, 1, SceneryRole::Tree, WinterOnly},
      {"boulder", 1, 1, 1, SceneryRole::Rock, SummerOnly},
      {"slab", 1, 1, 1, SceneryRole::Rock, AllSeasons},
      {"hut", 1, 1, 1, SceneryRole::Hut, AllSeasons},
      {"jetty", 1, 1, 1, SceneryRole::Jetty, AllSeasons},
      {"reeds", 1, 1, 1, SceneryRole::Reeds, SummerOnly},
      {"pine", 1.3, 1.4, 1.3, SceneryRole::Tree, SummerOnly},
      {"boulder", 1.6, 1.3, 1.5, SceneryRole::Rock, SummerOnly},
      {"gatepost", 1, 1, 1, SceneryRole::GatePost, AllSeasons},
      {"finishpost", 1, 1, 1, SceneryRole::FinishPost, AllSeasons},
      {"snowboulder", 1, 1, 1, SceneryRole::Rock, WinterOnly},
      {"snowboulder", 1.6, 1.3, 1.5, SceneryRole::Rock, WinterOnly},
  };
  std::vector<SceneryModel> list;
  // Row k (counting from 1) gets 3 + 2k: the buoy gets 5, the five river stone rows get 7 to 15,
  // and the last of the 25 rows gets 53.
  int code = 5;
  for (const Row& r : rows) {
    list.push_back({r.file, {r.sx, r.sy, r.sz}, r.role, r.seasons, code});
    code += 2;
  }
  return list;
}
}  // namespace

int SceneryCode(SceneryRole role) {
  // The earliest row with the role wins, so scaled variants further down are never returned;
  // GateStones, for example, gives 7.
  for (const SceneryModel& m : SceneryModels())
    if (m.role == role) return m.code;
  return 0;
}

const std::vector<SceneryModel>& SceneryModels() {
  // A function-local static is built on the first call and shared by every later call, so the
  // codes stay fixed for the whole run.
  static const std::vector<SceneryModel> list = BuildList();
  return list;
}

std::vector<ModelFile> ModelFiles() {
  std::vector<ModelFile> files;
  files.push_back({"vontel", "the player's speedboat; bow towards -x", BoatMesh()});
  for (const SceneryModel& m : SceneryModels()) {
    bool seen = false;
    // A linear search over the files collected so far means repeated rows, such as the five
    // riverstones rows, share one entry and one mesh; their scales are not part of it.
    for (const ModelFile& f : files) seen = seen || f.name == m.file;
    if (!seen) files.push_back({m.file, "scenery: " + m.file + "; front towards +x", SceneryMesh(m.file)});
  }
  return files;
}
