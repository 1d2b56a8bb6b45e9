#include "render/model_file.h"

#include <GL/gl.h>

#include <cmath>

#include "render/model_text.h"
#include "render/view_frustum.h"
#include "core/errors.h"

// Model files write a point as decimal mark and may bracket their lists, with or without
// blanks inside the brackets: the brackets go and the numbers are read with a comma.
static void TokenizeModelLine(std::string line, TTokenTable& tokens) {
  std::string kept;
  for (char c : line) {
    if (c == '[' || c == ']') continue;
    kept += c == '.' ? ',' : c;
  }
  SplitTokens(kept, tokens);
}

static float TokenNumber(const TTokenTable& tokens, int k, const TTextLines& lines) {
  try {
    return ReadNumber(tokens[k], ',', lines.Path(), lines.LineNumber());
  } catch (const ConvertError&) {
    // Only the first 255 characters of a line are read: a number missing or broken on a
    // longer line is the length's fault, and the player is told so.
    if (!lines.LastLineCut()) throw;
    throw ConvertError("\"" + lines.Path() + "\", line " + std::to_string(lines.LineNumber()) +
                       ": the line is longer than 255 characters, so the numbers after its " +
                       "255th character are cut off.");
  }
}

static void ReadColor(const TTokenTable& tokens, const TTextLines& lines, float color[3]) {
  for (int k = 0; k < 3; ++k) color[k] = TokenNumber(tokens, 1 + k, lines);
}

TModelData ReadModelFile(const std::string& path) {
  TTextLines lines(path);
  TTokenTable tokens;
  for (int k = 1; k < 14; ++k) lines.ReadLine();
  TokenizeModelLine(lines.ReadLine(), tokens);
  TModelData model;
  ReadColor(tokens, lines, model.FirstColor);

  // After line 14 every line is a triangle, except that a "Color" line sets the colour of
  // the line after it, which is then taken as a triangle whatever it says.
  while (!lines.AtEnd()) {
    TModelTriangle triangle{};
    TokenizeModelLine(lines.ReadLine(), tokens);
    if (tokens[0] == "Color") {
      triangle.HasColor = true;
      ReadColor(tokens, lines, triangle.Color);
      TokenizeModelLine(lines.ReadLine(), tokens);
    }
    for (int corner = 0; corner < 3; ++corner) {
      for (int axis = 0; axis < 3; ++axis) {
        triangle.Corner[corner][axis] = TokenNumber(tokens, 2 + 3 * corner + axis, lines);
        triangle.Normal[corner][axis] = TokenNumber(tokens, 12 + 3 * corner + axis, lines);
      }
    }
    model.Triangles.push_back(triangle);
  }
  return model;
}

TModelData ReadModel(const std::string& path, float sx, float sy, float sz) {
  TModelData model = ReadModelFile(path);
  if (sx == 0.0f || sy == 0.0f || sz == 0.0f)
    throw ConvertError("\"" + path + "\": a model cannot be scaled by 0.");
  // The display list undoes the scale by 1 / scale, which must be a number.
  if (!std::isfinite(1.0f / sx) || !std::isfinite(1.0f / sy) || !std::isfinite(1.0f / sz))
    throw ConvertError("\"" + path + "\": a model cannot be scaled by so little.");
  return model;
}

uint32_t CompileModel(const TModelData& model, float sx, float sy, float sz) {
  GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glScalef(sx, sy, sz);
  glBegin(GL_TRIANGLES);
  glColor3fv(model.FirstColor);
  for (const TModelTriangle& triangle : model.Triangles) {
    if (triangle.HasColor) glColor3fv(triangle.Color);
    for (int corner = 0; corner < 3; ++corner) {
      glNormal3fv(triangle.Normal[corner]);
      glVertex3fv(triangle.Corner[corner]);
    }
  }
  glEnd();
  glScalef(1.0f / sx, 1.0f / sy, 1.0f / sz);
  glEndList();
  // The bounding sphere about the model's origin, for culling the objects drawn with it,
  // and the colour and normal the list leaves current. A list of no triangles is never
  // culled: it draws nothing and leaves no normal of its own.
  if (model.Triangles.empty()) return list;
  TModelBounds bounds{0, {sx, sy, sz}, {}, {}};
  const float* color = model.FirstColor;
  for (const TModelTriangle& triangle : model.Triangles) {
    if (triangle.HasColor) color = triangle.Color;
    for (const float* corner : triangle.Corner)
      bounds.Radius =
          std::fmax(bounds.Radius, std::hypot(corner[0] * sx, corner[1] * sy, corner[2] * sz));
  }
  const float* normal = model.Triangles.back().Normal[2];
  for (int k = 0; k < 3; ++k) bounds.LastColor[k] = color[k], bounds.LastNormal[k] = normal[k];
  SetModelBounds(list, bounds);
  return list;
}
