/*
 * Reads the model list to collect model names, loads each model file and rasterises it in software
 * into one picture of three side-by-side views. Names come from models.cfg after vontel. Each
 * model is read with ReadModelFile, and DrawView projects its corners, fits them to its view, and
 * fills every triangle with a depth buffer and a flat light taken from the first corner's normal.
 * The finished picture is written as a PNG.
 */
#include "model_preview.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

#include "common/level_io.h"
#include "common/level_png.h"
#include "render/model_file.h"
#include "render/model_text.h"

namespace {
constexpr int ViewSize = 240;

struct View {
  double yaw, pitch;  // degrees: turn about y, then tilt down
};

// Turns by yaw about y, then tilts by pitch about x. out[2] is the depth, where a larger value
// means nearer the eye; at yaw 0 and pitch 0 the eye looks along -z.
void Project(const float p[3], const View& v, double out[3]) {
  double a = v.yaw * M_PI / 180, b = v.pitch * M_PI / 180;
  double x = p[0] * std::cos(a) - p[2] * std::sin(a);
  double z = p[0] * std::sin(a) + p[2] * std::cos(a);
  double y = p[1] * std::cos(b) - z * std::sin(b);
  double depth = p[1] * std::sin(b) + z * std::cos(b);
  out[0] = x, out[1] = y, out[2] = depth;
}

void DrawView(RgbImage& img, int left, const TModelData& model, const View& view) {
  // The buffer starts at the lowest depth, so the first triangle to cover a pixel is always kept;
  // later triangles win only when they are at least as near.
  std::vector<double> zbuf((size_t)ViewSize * ViewSize, -std::numeric_limits<double>::max());
  double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
  for (const TModelTriangle& t : model.Triangles)
    for (const auto& c : t.Corner) {
      double q[3];
      Project(c, view, q);
      for (int a = 0; a < 2; ++a) lo[a] = std::min(lo[a], q[a]), hi[a] = std::max(hi[a], q[a]);
    }
  // Fits the larger projected extent into 220 pixels, leaving a 10-pixel margin on each side; a
  // model 11 units across gets 20 pixels per unit.
  double scale = (ViewSize - 20) / std::max(hi[0] - lo[0], hi[1] - lo[1]);
  double cx = (lo[0] + hi[0]) / 2, cy = (lo[1] + hi[1]) / 2;
  // The colour follows the file's rule: it starts with the first colour and changes only at
  // triangles that carry a colour of their own.
  float colour[3] = {model.FirstColor[0], model.FirstColor[1], model.FirstColor[2]};
  for (const TModelTriangle& t : model.Triangles) {
    if (t.HasColor) std::copy(t.Color, t.Color + 3, colour);
    double s[3][3];
    for (int k = 0; k < 3; ++k) {
      Project(t.Corner[k], view, s[k]);
      s[k][0] = ViewSize / 2 + (s[k][0] - cx) * scale;
      // Screen y runs downwards, so the projected y is negated.
      s[k][1] = ViewSize / 2 - (s[k][1] - cy) * scale;
    }
    double n[3];
    Project(t.Normal[0], view, n);
    // The light depends on how squarely the face looks at the eye, from 0.35 edge-on to 1 face-on;
    // the absolute value lights back faces as well.
    double light = 0.35 + 0.65 * std::fabs(n[2]);
    // These are the triangle's pixel bounds, clamped to the view, with one extra pixel on the high
    // side to cover truncation.
    int x0 = std::max(0, (int)std::min({s[0][0], s[1][0], s[2][0]}));
    int x1 = std::min(ViewSize - 1, (int)std::max({s[0][0], s[1][0], s[2][0]}) + 1);
    int y0 = std::max(0, (int)std::min({s[0][1], s[1][1], s[2][1]}));
    int y1 = std::min(ViewSize - 1, (int)std::max({s[0][1], s[1][1], s[2][1]}) + 1);
    double area = (s[1][0] - s[0][0]) * (s[2][1] - s[0][1]) - (s[2][0] - s[0][0]) * (s[1][1] - s[0][1]);
    // A triangle seen edge-on covers no pixels and would cause a division by zero below.
    if (std::fabs(area) < 1e-9) continue;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        double px = x + 0.5, py = y + 0.5;
        // Barycentric weights at the pixel centre; dividing by the signed area makes them
        // non-negative inside for either winding, so no faces are culled.
        double w0 = ((s[1][0] - px) * (s[2][1] - py) - (s[2][0] - px) * (s[1][1] - py)) / area;
        double w1 = ((s[2][0] - px) * (s[0][1] - py) - (s[0][0] - px) * (s[2][1] - py)) / area;
        double w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        double z = w0 * s[0][2] + w1 * s[1][2] + w2 * s[2][2];
        double& zb = zbuf[(size_t)y * ViewSize + x];
        if (z < zb) continue;
        zb = z;
        img.Set(left + x, y, (uint8_t)(255 * colour[0] * light), (uint8_t)(255 * colour[1] * light),
                (uint8_t)(255 * colour[2] * light));
      }
  }
}
}  // namespace

int RenderModelPreviews(const std::string& dataDir, const std::string& outDir) {
  std::filesystem::create_directories(outDir);
  std::vector<std::string> names = {"vontel"};
  TTextLines list(JoinPath(dataDir, "models.cfg"));
  for (;;) {
    std::string name = list.ReadLine();
    // An empty line ends the list.
    if (name.empty()) break;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    // Skips the three scale lines that follow each name.
    for (int k = 0; k < 3; ++k) list.ReadLine();
  }
  // Side, top, and behind-and-above (the race camera looks at the stern, 25 degrees down).
  const View views[] = {{0, 0}, {0, 89}, {90, 25}};
  for (const std::string& name : names) {
    TModelData model = ReadModelFile(JoinPath(dataDir, name + ".rib"));
    RgbImage img(ViewSize * 3, ViewSize);
    // Every pixel entry starts at 110 as the background.
    for (auto& p : img.pixels) p = 110;
    for (int k = 0; k < 3; ++k) DrawView(img, k * ViewSize, model, views[k]);
    WritePng(JoinPath(outDir, name + ".png"), img);
  }
  // Each distinct name produced one picture, so this is the picture count.
  return (int)names.size();
}
