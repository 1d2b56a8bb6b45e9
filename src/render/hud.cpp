#include "render/hud.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

bool HudShown = true;
HudView (*RaceHudView)() = nullptr;

namespace {

struct Colour {
  float R, G, B, A;
};

// The menu's colours: dark blue ground, steel rules, orange marks, gold to orange light.
Colour ToneColour(HudTone tone, float shade) {
  auto mix = [shade](Colour top, Colour bottom) {
    return Colour{top.R + (bottom.R - top.R) * shade, top.G + (bottom.G - top.G) * shade,
                  top.B + (bottom.B - top.B) * shade, top.A + (bottom.A - top.A) * shade};
  };
  switch (tone) {
    case HudPanel: return {0.02f, 0.05f, 0.09f, 0.7f};
    case HudRule: return {0.47f, 0.62f, 0.78f, 0.85f};
    case HudCorner: return {1.0f, 0.55f, 0.16f, 1.0f};
    case HudShadow: return {0.01f, 0.02f, 0.04f, 0.65f};
    case HudUnlit: return {1.0f, 0.6f, 0.25f, 0.05f};
    case HudLit: return mix({1.0f, 0.93f, 0.7f, 1.0f}, {1.0f, 0.56f, 0.13f, 1.0f});
    case HudLitWarn: return mix({1.0f, 0.62f, 0.52f, 1.0f}, {0.95f, 0.18f, 0.12f, 1.0f});
    case HudLitCool: return mix({0.93f, 0.97f, 1.0f, 1.0f}, {0.6f, 0.74f, 0.9f, 1.0f});
    case HudIcon: return {0.9f, 0.94f, 1.0f, 0.95f};
  }
  return {1, 1, 1, 1};
}

// The triangles of the last view drawn: the view changes a few times a second at most.
struct Batch {
  bool Built = false;
  HudView View;
  std::vector<float> Corners;  // x, y
  std::vector<float> Colours;  // r, g, b, a
};

void BuildBatch(Batch& batch, const HudView& view) {
  batch.Built = true;
  batch.View = view;
  batch.Corners.clear();
  batch.Colours.clear();
  for (const HudShape& shape : HudShapes(view)) {
    float minY = shape.Points[0].Y, maxY = minY;
    for (const HudPoint& p : shape.Points) minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
    auto corner = [&](const HudPoint& p) {
      float along = maxY > minY ? (p.Y - minY) / (maxY - minY) : 0;
      Colour c = ToneColour(shape.Tone, shape.ShadeTop + (shape.ShadeBottom - shape.ShadeTop) * along);
      batch.Corners.insert(batch.Corners.end(), {p.X, p.Y});
      batch.Colours.insert(batch.Colours.end(), {c.R, c.G, c.B, c.A});
    };
    for (size_t k = 1; k + 1 < shape.Points.size(); ++k) {  // a fan of the convex polygon
      corner(shape.Points[0]);
      corner(shape.Points[k]);
      corner(shape.Points[k + 1]);
    }
  }
}

}  // namespace

void DrawHud(const HudView& view) {
  static Batch batch;
  if (!batch.Built || !(batch.View == view)) BuildBatch(batch, view);
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // The layout's 800 x 600 over the whole target: the bars are drawn at the target's own
  // resolution, as sharp as the picture under them.
  glOrtho(0, HudWidth, HudHeight, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  GLint buffer = 0;  // the corners come from memory, not from a buffer left bound
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, batch.Corners.data());
  glColorPointer(4, GL_FLOAT, 0, batch.Colours.data());
  glDrawArrays(GL_TRIANGLES, 0, (GLsizei)(batch.Corners.size() / 2));
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopClientAttrib();
  glBindBuffer(GL_ARRAY_BUFFER, (GLuint)buffer);
  glPopAttrib();
}
