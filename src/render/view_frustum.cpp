#include "render/view_frustum.h"

#include <GL/gl.h>

#include <cmath>
#include <unordered_map>

bool CullingOn = true;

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

TFrustum CurrentFrustum() {
  float projection[16], modelview[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  return FrustumFromMatrices(projection, modelview);
}

bool BoxOutside(const TFrustum& f, const float low[3], const float high[3]) {
  for (const float* plane : f.Plane) {
    // The corner of the box farthest along the plane's normal.
    float x = plane[0] >= 0 ? high[0] : low[0];
    float y = plane[1] >= 0 ? high[1] : low[1];
    float z = plane[2] >= 0 ? high[2] : low[2];
    if (plane[0] * x + plane[1] * y + plane[2] * z + plane[3] < -Leeway) return true;
  }
  return false;
}

bool SphereOutside(const TFrustum& f, float x, float y, float z, float radius) {
  for (const float* plane : f.Plane)
    if (plane[0] * x + plane[1] * y + plane[2] * z + plane[3] < -radius - Leeway) return true;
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
