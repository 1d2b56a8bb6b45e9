/*
 * Holds the model table and loads one model into it: the file is read and its scales checked in
 * memory before any GL state is touched or a list made.
 */
#include <GL/gl.h>

#include "render/loaders.h"
#include "render/model_file.h"
#include "render/random.h"
#include "render/render_state.h"
#include "core/errors.h"

uint32_t ModelTable[256];

uint32_t LoadModel(const std::string& fileName, float sx, float sy, float sz) {
  Randomize();  // the particles draw from the generator seeded here
  TModelData model = ReadModel(fileName, sx, sy, sz);
  glEnable(GL_COLOR_MATERIAL);
  glShadeModel(GL_SMOOTH);
  return CompileModel(model, sx, sy, sz);
}
