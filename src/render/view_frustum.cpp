#include "render/view_frustum.h"

#include <GL/gl.h>

#include <cmath>
#include <unordered_map>

bool CullingOn = true;
bool FogCullingOn = true;

// Leeway in world units: rounding in the matrices never drops something at the edge.
static const float Leeway = 0.5f;

TFrustum FrustumFromMatrices(const float p[16], const float m[16]) {
  // clip = P x M; row r of the product is what the frustum's planes are built from.
  float clip[4][4];  // clip[row][column]
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += p[k * 4 + r] * m[c * 4 + k];
      clip[r][c] = sum;
    }
  TFrustum f;
  // Inside means -w <= x, y, z <= w: each side is row 3 plus or minus row 0, 1 or 2.
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      float* plane = f.Plane[axis * 2 + side];
      float sign = side == 0 ? 1.0f : -1.0f;
      for (int c = 0; c < 4; ++c) plane[c] = clip[3][c] + sign * clip[axis][c];
      float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
      if (length > 0)
        for (int c = 0; c < 4; ++c) plane[c] /= length;
    }
  return f;
}

// Eye depth beyond the fog's end: z_eye + end < 0, with z_eye from the modelview's third row.
static void AddFogWall(TFrustum& f, const float m[16], float fogEnd) {
  float* plane = f.Plane[6];
  plane[0] = m[2], plane[1] = m[6], plane[2] = m[10], plane[3] = m[14] + fogEnd;
  float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
  if (length <= 0) return;
  for (int c = 0; c < 4; ++c) plane[c] /= length;
  f.Planes = 7;
}

static bool FogHidesInClearColour(float& fogEnd) {
  if (!glIsEnabled(GL_FOG)) return false;
  GLint mode = 0;
  glGetIntegerv(GL_FOG_MODE, &mode);
  if (mode != GL_LINEAR) return false;
  float fog[4], clear[4], start = 0;
  glGetFloatv(GL_FOG_COLOR, fog);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glGetFloatv(GL_FOG_START, &start);
  glGetFloatv(GL_FOG_END, &fogEnd);
  return fogEnd > start && fog[0] == clear[0] && fog[1] == clear[1] && fog[2] == clear[2];
}

TFrustum CurrentFrustum() {
  float projection[16], modelview[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  TFrustum f = FrustumFromMatrices(projection, modelview);
  float fogEnd = 0;
  if (FogCullingOn && FogHidesInClearColour(fogEnd)) AddFogWall(f, modelview, fogEnd);
  return f;
}

bool BoxOutside(const TFrustum& f, const float low[3], const float high[3]) {
  for (int k = 0; k < f.Planes; ++k) {
    const float* plane = f.Plane[k];
    // The corner of the box farthest along the plane's normal.
    float x = plane[0] >= 0 ? high[0] : low[0];
    float y = plane[1] >= 0 ? high[1] : low[1];
    float z = plane[2] >= 0 ? high[2] : low[2];
    if (plane[0] * x + plane[1] * y + plane[2] * z + plane[3] < -Leeway) return true;
  }
  return false;
}

bool SphereOutside(const TFrustum& f, float x, float y, float z, float radius) {
  for (int k = 0; k < f.Planes; ++k) {
    const float* plane = f.Plane[k];
    if (plane[0] * x + plane[1] * y + plane[2] * z + plane[3] < -radius - Leeway) return true;
  }
  return false;
}

static std::unordered_map<uint32_t, TModelBounds>& Bounds() {
  static std::unordered_map<uint32_t, TModelBounds> bounds;
  return bounds;
}

const TModelBounds* FindModelBounds(uint32_t list) {
  auto found = Bounds().find(list);
  return found == Bounds().end() ? nullptr : &found->second;
}

void SetModelBounds(uint32_t list, const TModelBounds& bounds) { Bounds()[list] = bounds; }
