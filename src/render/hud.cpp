#include "render/hud.h"

#include <GL/gl.h>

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

}  // namespace

void DrawHud(const HudView& view) {
  std::vector<HudShape> shapes = HudShapes(view);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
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
  for (const HudShape& shape : shapes) {
    float minY = shape.Points[0].Y, maxY = minY;
    for (const HudPoint& p : shape.Points) minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
    glBegin(GL_POLYGON);
    for (const HudPoint& p : shape.Points) {
      float along = maxY > minY ? (p.Y - minY) / (maxY - minY) : 0;
      Colour c = ToneColour(shape.Tone, shape.ShadeTop + (shape.ShadeBottom - shape.ShadeTop) * along);
      glColor4f(c.R, c.G, c.B, c.A);
      glVertex2f(p.X, p.Y);
    }
    glEnd();
  }
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}
