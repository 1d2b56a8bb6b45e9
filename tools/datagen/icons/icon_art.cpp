#include "icons/icon_art.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/level_png.h"

namespace {

struct Colour {
  double r, g, b, a;
};

Colour Over(Colour top, Colour under) {
  double a = top.a + under.a * (1 - top.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](double t, double u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// Inside a square of side 1 - 2 * margin with rounded corners.
bool InRoundedSquare(double x, double y, double margin, double radius) {
  double lo = margin + radius, hi = 1 - margin - radius;
  double dx = std::max({lo - x, 0.0, x - hi}), dy = std::max({lo - y, 0.0, y - hi});
  return dx * dx + dy * dy <= radius * radius && x >= margin && x <= 1 - margin &&
         y >= margin && y <= 1 - margin;
}

// Half the hull's width at height y (bow at the top), 0 outside the hull. `shrink` makes
// the deck inside the hull.
double HullHalfWidth(double y, double shrink) {
  const double bow = 0.16 + shrink * 0.9, widest = 0.46, stern = 0.76 - shrink * 0.5;
  const double beam = 0.15 - shrink;
  if (y < bow || y > stern) return 0;
  if (y < widest) {
    double t = (y - bow) / (widest - bow);
    return beam * std::sqrt(t);  // a rounded bow
  }
  return beam * (1 - 0.12 * (y - widest) / (stern - widest));
}

// Distance from point p to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  double vx = bx - ax, vy = by - ay;
  double t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
  double dx = px - (ax + t * vx), dy = py - (ay + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}

// The icon at one point of the unit square (y down).
Colour IconAt(double x, double y, double pixel) {
  Colour c = {0, 0, 0, 0};
  if (!InRoundedSquare(x, y, 0.03, 0.17)) return c;
  // Water: lighter towards the top.
  c = {0.05 + 0.10 * (1 - y), 0.30 + 0.25 * (1 - y), 0.55 + 0.25 * (1 - y), 1};
  // Green banks on both sides, bending with the river.
  double bend = 0.05 * std::sin(y * 3.2);
  if (x < 0.14 + bend || x > 0.86 + bend) c = Over({0.20, 0.55, 0.22, 1}, c);
  // The wake: two foam lines spreading from the stern, at least a pixel wide.
  double foam = std::max(0.025, pixel * 0.9);
  for (int side : {-1, 1}) {
    double d = SegmentDistance(x, y, 0.5 + side * 0.10, 0.74, 0.5 + side * 0.30, 0.97);
    if (d < foam) c = Over({0.95, 0.97, 1.0, 0.9}, c);
  }
  double d = SegmentDistance(x, y, 0.5, 0.76, 0.5, 0.95);
  if (d < foam * 1.4) c = Over({0.85, 0.93, 1.0, 0.8}, c);
  // Hull, deck and windscreen.
  double dx = std::fabs(x - 0.5);
  if (dx < HullHalfWidth(y, 0)) c = {0.86, 0.22, 0.14, 1};
  if (dx < HullHalfWidth(y, 0.045)) c = {0.97, 0.95, 0.90, 1};
  if (y > 0.40 && y < 0.47 && dx < 0.07) c = {0.10, 0.16, 0.25, 1};
  if (y > 0.56 && y < 0.63 && dx < 0.04) c = {0.86, 0.22, 0.14, 1};  // the driver's seat
  return c;
}

}  // namespace

std::vector<uint8_t> DrawIcon(int size) {
  std::vector<uint8_t> pixels((size_t)size * size * 4);
  const int samples = 4;  // 4 x 4 samples per pixel smooth the edges
  double pixel = 1.0 / size;
  for (int py = 0; py < size; py++) {
    for (int px = 0; px < size; px++) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < samples; sy++) {
        for (int sx = 0; sx < samples; sx++) {
          Colour c = IconAt((px + (sx + 0.5) / samples) * pixel,
                            (py + (sy + 0.5) / samples) * pixel, pixel);
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      }
      uint8_t* out = &pixels[((size_t)py * size + px) * 4];
      double n = samples * samples;
      out[0] = (uint8_t)std::lround(a > 0 ? 255 * r / a : 0);
      out[1] = (uint8_t)std::lround(a > 0 ? 255 * g / a : 0);
      out[2] = (uint8_t)std::lround(a > 0 ? 255 * b / a : 0);
      out[3] = (uint8_t)std::lround(255 * a / n);
    }
  }
  return pixels;
}

int WriteIcons(const std::string& dir) {
  int count = 0;
  for (int size : IconSizes) {
    std::string sub = dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::filesystem::create_directories(sub);
    WritePngPixels(sub + "/vontel.png", size, size, 4, DrawIcon(size));
    count++;
  }
  return count;
}
