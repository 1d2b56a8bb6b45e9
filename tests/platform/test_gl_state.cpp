// The game's OpenGL state is exactly as it was after the forms were composed and shown.
#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

#include "gl_fixture.h"
#include "platform/forms/forms.h"

namespace {

// Each vector is filled in the fixed order of Snapshot, so two snapshots can be compared element
// by element.
struct TStateSnapshot {
  std::vector<GLint> ints;
  std::vector<GLfloat> floats;
  std::vector<GLboolean> enables;
  bool operator==(const TStateSnapshot&) const = default;
};

TStateSnapshot Snapshot() {
  TStateSnapshot s;
  const GLenum intQueries[] = {GL_MATRIX_MODE, GL_TEXTURE_BINDING_2D, GL_DEPTH_FUNC,
                               GL_SHADE_MODEL, GL_BLEND_SRC, GL_BLEND_DST,
                               GL_DRAW_FRAMEBUFFER_BINDING, GL_READ_FRAMEBUFFER_BINDING,
                               GL_UNPACK_ALIGNMENT, GL_PACK_ALIGNMENT, GL_FOG_MODE,
                               GL_ACTIVE_TEXTURE, GL_PERSPECTIVE_CORRECTION_HINT,
                               GL_FOG_HINT, GL_POLYGON_MODE, GL_FRONT_FACE,
                               GL_MODELVIEW_STACK_DEPTH, GL_PROJECTION_STACK_DEPTH,
                               GL_ARRAY_BUFFER_BINDING};
  for (GLenum q : intQueries) {
    // Four slots leave room for queries that return more than one value.
    GLint v[4] = {0, 0, 0, 0};
    glGetIntegerv(q, v);
    // Only the values each query returns are kept: two for GL_POLYGON_MODE (front and back), one
    // otherwise. This gives every query a fixed index.
    s.ints.insert(s.ints.end(), v, v + (q == GL_POLYGON_MODE ? 2 : 1));
  }
  GLint viewport[4], scissor[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_SCISSOR_BOX, scissor);
  s.ints.insert(s.ints.end(), viewport, viewport + 4);
  s.ints.insert(s.ints.end(), scissor, scissor + 4);
  // The texture environment mode of the active texture unit.
  GLint env;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
  s.ints.push_back(env);

  // Appends the first n of up to 16 floats; 16 fits a 4 by 4 matrix, the largest value read here.
  auto floats = [&](GLenum q, int n) {
    GLfloat v[16];
    glGetFloatv(q, v);
    s.floats.insert(s.floats.end(), v, v + n);
  };
  floats(GL_MODELVIEW_MATRIX, 16);
  floats(GL_PROJECTION_MATRIX, 16);
  floats(GL_TEXTURE_MATRIX, 16);
  floats(GL_CURRENT_COLOR, 4);
  floats(GL_COLOR_CLEAR_VALUE, 4);
  floats(GL_FOG_COLOR, 4);
  floats(GL_FOG_START, 1);
  floats(GL_FOG_END, 1);
  floats(GL_FOG_DENSITY, 1);
  floats(GL_DEPTH_CLEAR_VALUE, 1);
  floats(GL_CURRENT_TEXTURE_COORDS, 4);
  GLfloat light[4];
  // GL keeps the light position as transformed by the modelview matrix at the time it was set, so
  // this reads the stored vector itself.
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, light);
  s.floats.insert(s.floats.end(), light, light + 4);
  glGetLightfv(GL_LIGHT0, GL_POSITION, light);
  s.floats.insert(s.floats.end(), light, light + 4);

  const GLenum caps[] = {GL_DEPTH_TEST, GL_LIGHTING, GL_LIGHT0, GL_FOG, GL_TEXTURE_2D, GL_BLEND,
                         GL_DITHER, GL_COLOR_MATERIAL, GL_CULL_FACE, GL_SCISSOR_TEST,
                         GL_ALPHA_TEST, GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY};
  for (GLenum c : caps) s.enables.push_back(glIsEnabled(c));
  GLboolean mask[4];
  // The colour mask gives four booleans (RGBA); the depth mask gives one, taken from mask[0].
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  s.enables.insert(s.enables.end(), mask, mask + 4);
  glGetBooleanv(GL_DEPTH_WRITEMASK, mask);
  s.enables.push_back(mask[0]);
  return s;
}

// State much like the race frame leaves it, with a few odd values on top.
void SetGameLikeState(GLuint texture) {
  glViewport(0, 0, 800, 600);
  glEnable(GL_DITHER);
  glShadeModel(GL_SMOOTH);
  glClearColor(0.5f, 0.5f, 0.5f, 0.5f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A frustum 0.154 wide and 0.114 high at the near plane 0.1, a ratio of about 1.35, close to the
  // 4:3 of the 800 by 600 viewport.
  glFrustum(-0.077, 0.077, -0.057, 0.057, 0.1, 600);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(1, 2, -3);
  glRotatef(33, 0, 1, 0);
  // A w of -20 is one of the odd values: any code that resets the light to its own defaults shows
  // up as a difference.
  GLfloat ambient[] = {0.1f, 0.1f, 0.1f, 1}, position[] = {0, 0, 0, -20};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  GLfloat fog[] = {0.5f, 0.5f, 0.5f, 0};
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogfv(GL_FOG_COLOR, fog);
  glFogf(GL_FOG_START, 70);
  glFogf(GL_FOG_END, 110);
  glEnable(GL_FOG);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  // An alpha of 20 lies outside 0..1, so a restore that puts in a colour of its own differs from
  // whatever GL keeps here.
  glColor4f(1, 1, 1, 20);
  glTexCoord2f(0.25f, 0.75f);
  glEnable(GL_COLOR_MATERIAL);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Clockwise instead of the default counter-clockwise, so a form path that sets the front face
  // without restoring it is caught.
  glFrontFace(GL_CW);
}

}  // namespace

TEST_F(GameWindowTest, GameStateSurvivesComposingAndPresenting) {
  GLuint texture;
  // A real one-pixel texture, so GL_TEXTURE_BINDING_2D holds a name other than 0 that a stray
  // unbind would change.
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  unsigned char white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  SetGameLikeState(texture);
  // Setup must raise no GL error, so that an error found later comes from composing or presenting.
  ASSERT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

  // Forms of every kind, so every drawing path runs.
  TForm menu, scene;
  TBitmap picture;
  picture.SetSize(64, 64);
  picture.Transparent = true;
  // Drawing a transparent picture onto the canvas runs the canvas drawing path as well as the
  // controls.
  menu.Canvas.Draw(0, 0, picture);
  TLabel* label = menu.Add<TLabel>();
  label->SetCaption("Highscore");
  TImage* image = menu.Add<TImage>();
  image->SetPicture(&picture);
  menu.Add<TTrackBar>()->SetBounds(10, 10, 100, 25);
  menu.Add<TEdit>()->SetBounds(10, 40, 100, 21);
  menu.Show();
  scene.ShowsScene = true;
  scene.SetBounds(0, 0, 400, 300);
  scene.Show();

  // The baseline is taken after both Show calls, so only SwapGameWindow and menu.Update must leave
  // the state as it is.
  TStateSnapshot before = Snapshot();
  SwapGameWindow();
  menu.Update();
  TStateSnapshot after = Snapshot();
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
  // The whole-vector checks also catch a change in size; the loops below name each differing index
  // and stop at the shorter vector.
  EXPECT_TRUE(before.ints == after.ints);
  EXPECT_TRUE(before.floats == after.floats);
  EXPECT_TRUE(before.enables == after.enables);
  // Indices follow Snapshot's order: 0 is GL_MATRIX_MODE, 14 and 15 are polygon mode, 19 is the
  // array buffer binding, 20..23 the viewport, 24..27 the scissor box and 28 the texture env mode.
  for (size_t i = 0; i < before.ints.size() && i < after.ints.size(); i++)
    EXPECT_EQ(before.ints[i], after.ints[i]) << "integer state " << i;
  // Indices 0..13 are the caps in list order, 14..17 the colour mask and 18 the depth mask.
  for (size_t i = 0; i < before.enables.size() && i < after.enables.size(); i++)
    EXPECT_EQ(before.enables[i], after.enables[i]) << "enable " << i;
  glDeleteTextures(1, &texture);
}
