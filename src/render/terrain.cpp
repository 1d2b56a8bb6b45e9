/*
 * Draws the river terrain around a point in two passes. The land comes from a GL vertex buffer
 * rebuilt only when the heightmap's fingerprint or the season changes; each frame only an index
 * list of the cells to draw is built. The water's quads are rebuilt every frame from the wave
 * heights and drawn straight from memory, additively under black fog when the water is
 * transparent. Both passes walk the same 65 x 65 cell window, test each cell against a frustum
 * taken after the world transform, and keep their vectors in statics reused across frames.
 */
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "race/race_state.h"
#include "render/camera.h"
#include "render/render_state.h"
#include "render/scene.h"
#include "render/terrain_rules.h"
#include "render/view_frustum.h"
#include "render/wave.h"
#include "core/game_state.h"

static const float FogGrey[4] = {0.5f, 0.5f, 0.5f, 0.0f};
static const float FogBlack[4] = {0, 0, 0, 0};

static void SetAmbient(float level) {
  const float ambient[4] = {level, level, level, 1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
}

// Per-byte colours and heights of a season, worked out once instead of per corner.
struct TLandTable {
  // Both arrays are indexed by a heightmap byte.
  float Color[256][3];
  float Height[256];
};

// Both tables are filled on the first call, for all 256 bytes, and are reused afterwards; winter
// reads table 1, every other season table 0.
static const TLandTable& LandTable(TSeasonKind season) {
  static TLandTable tables[2];
  static bool made = false;
  if (!made) {
    for (int kind = 0; kind < 2; ++kind)
      for (int h = 0; h < 256; ++h) {
        TLandColor color = LandColor((TSeasonKind)kind, (uint8_t)h);
        tables[kind].Color[h][0] = color.R;
        tables[kind].Color[h][1] = color.G;
        tables[kind].Color[h][2] = color.B;
        tables[kind].Height[h] = LandHeight((uint8_t)h);
      }
    made = true;
  }
  return tables[season == SeasonWinter ? 1 : 0];
}

// A cell spans 4 world units in x and z, and low to high in y; with culling off every cell counts
// as inside.
static bool CellOutside(const TFrustum& frustum, int j, int i, float low, float high) {
  if (!CullingOn) return false;
  const float a[3] = {4.0f * j, low, 4.0f * i}, b[3] = {4.0f * (j + 1), high, 4.0f * (i + 1)};
  return BoxOutside(frustum, a, b);
}

// The land of a whole level as vertex data kept by GL: four corners per drawable cell
// (position, season colour, texture corner), made once for a heightmap and season and
// used by every frame until either changes. A frame only lists the cells it draws.
struct TLandVertex {
  float X, Y, Z, R, G, B, S, T;
};

// Cells run j 1..319 and i -319..-1, so for example j = 1, i = -319 gives 0 and j = 319, i = -1
// gives 319 * 319 - 1 = 101760; four vertices follow per index.
static int LandCellIndex(int j, int i) { return (j - 1) * 319 + (i + 319); }

// A fingerprint of the heightmap, cheap enough to take every frame.
static uint64_t HeightmapFingerprint() {
  // Each 8-byte word is xored in and then multiplied; LandBuffer compares the result, so an edit
  // that left it unchanged would keep the old buffer.
  uint64_t hash = 14695981039346656037ull;
  const uint64_t* words = (const uint64_t*)Heightmap;
  for (int k = 0; k < GridBytes / 8; ++k) hash = (hash ^ words[k]) * 1099511628211ull;
  return hash;
}

static GLuint LandBuffer(TSeasonKind season) {
  static GLuint buffer = 0;
  static uint64_t madeFor = 0;
  static TSeasonKind madeSeason = SeasonOther;
  uint64_t fingerprint = HeightmapFingerprint();
  // The buffer is also made on the first call, since buffer starts at 0.
  if (buffer && madeFor == fingerprint && madeSeason == season) return buffer;
  static const float CornerTex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  static const int CornerStep[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const TLandTable& table = LandTable(season);
  // Every cell of the level gets its four corners here, not only the window's, so the window can
  // move without a rebuild.
  std::vector<TLandVertex> vertices((size_t)319 * 319 * 4);
  for (int j = 1; j <= 319; ++j)
    for (int i = -319; i <= -1; ++i) {
      uint8_t corners[4];
      CellCorners(Heightmap, j, i, corners);
      TLandVertex* v = &vertices[(size_t)LandCellIndex(j, i) * 4];
      for (int k = 0; k < 4; ++k) {
        const float* color = table.Color[corners[k]];
        // Corner k takes grid step k and texture corner k, so each cell's texture covers it once.
        v[k] = {4.0f * (j + CornerStep[k][0]), table.Height[corners[k]],
                4.0f * (i + CornerStep[k][1]), color[0], color[1], color[2],
                CornerTex[k][0], CornerTex[k][1]};
      }
    }
  // The buffer's name is made once; later rebuilds only replace its contents.
  if (!buffer) glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(TLandVertex), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  madeFor = fingerprint;
  madeSeason = season;
  return buffer;
}

static void DrawLandCells(GLuint buffer, const std::vector<GLuint>& indices) {
  // Set even with no cells, since the water pass relies on this normal being current.
  glNormal3f(0, 0, 1);
  if (indices.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // With the buffer bound, these pointers are byte offsets into it.
  glVertexPointer(3, GL_FLOAT, sizeof(TLandVertex), (const void*)offsetof(TLandVertex, X));
  glColorPointer(3, GL_FLOAT, sizeof(TLandVertex), (const void*)offsetof(TLandVertex, R));
  glTexCoordPointer(2, GL_FLOAT, sizeof(TLandVertex), (const void*)offsetof(TLandVertex, S));
  glDrawElements(GL_QUADS, (GLsizei)indices.size(), GL_UNSIGNED_INT, indices.data());
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glBindBuffer(GL_ARRAY_BUFFER, 0);  // the 2D drawing passes its vertices from memory
}

static void LandPass(const TTerrainWindow& window, TSeasonKind season, const TFrustum& frustum) {
  if (season == SeasonOther) return;
  const TLandTable& table = LandTable(season);
  GLuint buffer = LandBuffer(season);
  // Static so its memory is kept from frame to frame; cleared before each fill.
  static std::vector<GLuint> indices;
  indices.clear();
  // 65 rows of cells on each axis, from -Ri and -Rj.
  for (int i = -window.Ri; i <= -window.Ri + 64; ++i)
    for (int j = -window.Rj; j <= -window.Rj + 64; ++j) {
      if (!CellDrawable(j, i)) continue;
      uint8_t corners[4];
      CellCorners(Heightmap, j, i, corners);
      if (!CellGetsLand(corners, TransparentWater)) continue;
      uint8_t low = std::min(std::min(corners[0], corners[1]), std::min(corners[2], corners[3]));
      uint8_t high = std::max(std::max(corners[0], corners[1]), std::max(corners[2], corners[3]));
      // The cell's height range runs from the table height of its lowest corner byte to that of
      // its highest.
      if (CellOutside(frustum, j, i, table.Height[low], table.Height[high])) continue;
      GLuint first = (GLuint)LandCellIndex(j, i) * 4;
      for (GLuint k = 0; k < 4; ++k) indices.push_back(first + k);
    }
  DrawLandCells(buffer, indices);
}

// The water moves with the wave every frame, so its corners are written afresh into
// arrays and sent in one call.
struct TWaterVertex {
  float S, T, X, Y, Z;
};

static void WaterPass(const TTerrainWindow& window, const TFrustum& frustum) {
  float rowHeight[66];  // water height of the window's rows -Rj .. -Rj + 65
  // A water height depends only on the row j and the wave phase, so each row is worked out once;
  // cell j uses rows r and r + 1.
  for (int r = 0; r < 66; ++r) rowHeight[r] = (float)WaterHeight(-window.Rj + r, WavePhase);
  glColor4f(0.9f, 0.9f, 1.0f, 0.5f);
  glNormal3f(0, 0, 1);  // the land pass ends with this normal; set it when no land was drawn
  static std::vector<TWaterVertex> vertices;
  vertices.clear();
  for (int i = -window.Ri; i <= -window.Ri + 64; ++i)
    for (int j = -window.Rj; j <= -window.Rj + 64; ++j) {
      if (!CellDrawable(j, i)) continue;
      uint8_t corners[4];
      CellCorners(Heightmap, j, i, corners);
      if (!CellGetsWater(corners)) continue;
      // r runs 0..64 across the window, so r + 1 reaches 65, the last entry.
      int r = j + window.Rj;
      if (CellOutside(frustum, j, i, std::min(rowHeight[r], rowHeight[r + 1]),
                      std::max(rowHeight[r], rowHeight[r + 1])))
        continue;
      float x0 = 4.0f * j, x1 = 4.0f * (j + 1), z0 = 4.0f * i, z1 = 4.0f * (i + 1);
      vertices.push_back({0, 1, x0, rowHeight[r], z0});
      vertices.push_back({0, 0, x1, rowHeight[r + 1], z0});
      vertices.push_back({1, 0, x1, rowHeight[r + 1], z1});
      vertices.push_back({1, 1, x0, rowHeight[r], z1});
    }
  // No array buffer is bound here (the land pass unbinds it), so these pointers are plain memory
  // addresses.
  if (vertices.empty()) return;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(TWaterVertex), &vertices[0].X);
  glTexCoordPointer(2, GL_FLOAT, sizeof(TWaterVertex), &vertices[0].S);
  glDrawArrays(GL_QUADS, 0, (GLsizei)vertices.size());
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void DrawTerrain(float cx, float cy, float cz) {
  glEnable(GL_COLOR_MATERIAL);
  ApplyWorldTransform(cx, 0.0f, cz);
  glEnable(GL_TEXTURE_2D);
  glFogf(GL_FOG_DENSITY, 0.0045f);
  glFogfv(GL_FOG_COLOR, FogGrey);
  glColor4f(1, 1, 1, 1);
  // For a season that is neither normal nor winter, no ambient or texture is set here and the land
  // pass draws nothing, so only water appears.
  TSeasonKind season = SeasonKind(Season);
  if (season == SeasonNormal) {
    SetAmbient(0.4f);
    glBindTexture(GL_TEXTURE_2D, RiverTexture);
  } else if (season == SeasonWinter) {
    SetAmbient(0.1f);
    glBindTexture(GL_TEXTURE_2D, WinterRiverTexture);
  }
  TTerrainWindow window = TerrainWindow(cx, cz);
  // Taken after ApplyWorldTransform, so its planes are in world coordinates, the same as the
  // cells' 4-unit grid.
  TFrustum frustum = CurrentFrustum();
  LandPass(window, season, frustum);

  SetAmbient(0.1f);
  glBindTexture(GL_TEXTURE_2D, WaterTexture);
  if (TransparentWater) {
    // Black fog during this pass: distant water fades to adding nothing.
    glFogfv(GL_FOG_COLOR, FogBlack);
    glFogf(GL_FOG_DENSITY, 0.45f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  }
  WaterPass(window, frustum);
  if (TransparentWater) {
    glDisable(GL_BLEND);
    // Afterwards grey fog comes back, at density 0.0025, for whatever is drawn after the terrain.
    glFogf(GL_FOG_DENSITY, 0.0025f);
    glFogfv(GL_FOG_COLOR, FogGrey);
  }
  // The next drawer starts from the identity matrix.
  glLoadIdentity();
}
