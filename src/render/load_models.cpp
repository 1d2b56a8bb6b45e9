/*
 * Loads the textures behind any installed loading screen, then slot 0's model at unit scale, then
 * the listed models.
 */
#include "audio/sound.h"
#include "race/race_state.h"
#include "render/loaders.h"
#include "render/model_list.h"
#include "render/render_state.h"

void LoadModels() {
  if (LoadingScreen.Open) LoadingScreen.Open();
  LoadTextures();
  LastCheckpoint = -1;
  ModelTable[0] = LoadModel("data/vontel.rib", 1, 1, 1);
  LoadTitleDecoder();
  LoadModelList("data/models.cfg");
}
