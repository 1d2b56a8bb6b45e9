#pragma once
// The view's frustum in the coordinates of the current modelview matrix, so that whatever
// lies wholly outside it (terrain cells, scenery objects) is not sent to GL at all. The
// tests are conservative: a box or sphere that may touch the view is kept.
//
// Linear fog whose colour is the clear colour adds a seventh wall at the fog's end: what
// lies wholly beyond it is drawn in exactly the colour of the cleared background, and
// whatever it would hide lies beyond the wall too, so leaving it out changes no pixel.
#include <cstdint>

struct TFrustum {
  float Plane[7][4];  // a x + b y + c z + d >= 0 inside; (a, b, c) of unit length
  int Planes = 6;     // 7 with the fog wall
};

// From GL's projection and modelview matrices as they are now.
TFrustum CurrentFrustum();
// The same from given column-major matrices (as GL stores them).
TFrustum FrustumFromMatrices(const float projection[16], const float modelview[16]);

bool BoxOutside(const TFrustum& f, const float low[3], const float high[3]);
bool SphereOutside(const TFrustum& f, float x, float y, float z, float radius);

// Culling can be switched off to compare the pictures drawn with and without it; the fog
// wall alone too, to compare what GL receives inside the view. FogCullingOn also covers
// the other things left out inside the view because they add nothing to the picture
// (snowflakes that have faded to nothing).
extern bool CullingOn;
extern bool FogCullingOn;

// What culling knows of a model's display list: the distance from its origin to its
// farthest corner, the scale the list applies and takes back, and the colour and normal
// it leaves current (what is drawn after the scenery lights itself with them).
struct TModelBounds {
  float Radius;
  float Scale[3];
  float LastColor[3];
  float LastNormal[3];
};
// nullptr for a list made elsewhere, whose size is unknown (such objects are never culled).
const TModelBounds* FindModelBounds(uint32_t list);
void SetModelBounds(uint32_t list, const TModelBounds& bounds);
