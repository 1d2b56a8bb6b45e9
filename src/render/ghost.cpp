#include "render/ghost.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "core/game_state.h"
#include "race/race_state.h"
#include "race/replay_race.h"
#include "render/camera.h"
#include "render/render_state.h"

std::vector<RaceSample> GhostTrack;
bool GhostShown = true;

float GhostOpacity = 0.4f;

void DrawGhostBoat() {
  if (!GhostShown || GhostTrack.empty()) return;
  RaceSample ghost = TrackSampleAt(GhostTrack, TickCount);
  float bob = CurrentBob();
  // The player's boat sits 24 units ahead of the eye, turned with the eye. The ghost's eye
  // point lies at its own place in the world, turned by its own heading, and its boat ahead
  // of it the same way; at the player's own state this is exactly the player's boat.
  glLoadIdentity();
  glRotatef(25.0f, 1, 0, 0);
  glRotatef((float)BoatHeading, 0, 1, 0);
  glRotatef((float)CameraYaw, 0, 1, 0);
  glTranslatef((float)(BoatZ - ghost.Z), -35.0f - bob, (float)(BoatX - ghost.X));
  glRotatef((float)-ghost.Heading, 0, 1, 0);
  glTranslatef(0.0f, 21.0f - bob, -24.0f);
  glScalef(0.4f, 0.4f, 0.4f);
  glRotatef(-90.0f, 0, 1, 0);
  glRotatef((float)-ghost.Swing, 0, 1, 0);

  GLboolean textured = glIsEnabled(GL_TEXTURE_2D);
  GLint source = GL_ONE, destination = GL_ZERO;
  glGetIntegerv(GL_BLEND_SRC, &source);
  glGetIntegerv(GL_BLEND_DST, &destination);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendColor(0.0f, 0.0f, 0.0f, GhostOpacity);
  glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
  // First its depth alone, then its colour on its nearest faces only: seen through, the
  // boat shows its outside once, not its inner faces blended over each other. Only the
  // display band comes after it, and that is drawn without the depth test.
  GLint depthFunc = GL_LESS;
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glCallList(ModelTable[0]);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glCallList(ModelTable[0]);
  glDepthMask(GL_TRUE);
  glDepthFunc((GLenum)depthFunc);
  glBlendFunc((GLenum)source, (GLenum)destination);
  glDisable(GL_BLEND);
  if (textured) glEnable(GL_TEXTURE_2D);
  glLoadIdentity();
}
