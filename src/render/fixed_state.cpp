/*
 * Sets the OpenGL state that stays fixed for the game: the viewport, depth test, a perspective
 * projection, one light and linear fog. It must run with a context current, and it leaves the
 * modelview matrix at identity.
 */
#include "render/fixed_state.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/display.h"

void SetFixedGLState() {
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glViewport(0, 0, SceneTargetWidth(), SceneTargetHeight());  // 800 x 600, or the shown size
  glEnable(GL_DITHER);
  glShadeModel(GL_SMOOTH);
  // The same grey as the fog colour, so distant terrain fades into the cleared background.
  glClearColor(0.5f, 0.5f, 0.5f, 0.5f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A 60-degree vertical field at the 4:3 shape of 800 x 600, drawing from 0.1 to 600 units in
  // front of the eye.
  gluPerspective(60.0, 4.0 / 3.0, 0.1, 600.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  // Set while the modelview matrix is the identity.
  const float ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
  const float diffuse[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  const float position[4] = {0.0f, 0.0f, 0.0f, -20.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  // GL stores the position through the current modelview, so with the identity it is fixed in eye
  // space and moves with the camera.
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);

  const float fogColor[4] = {0.5f, 0.5f, 0.5f, 0.0f};
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogfv(GL_FOG_COLOR, fogColor);
  glFogf(GL_FOG_DENSITY, 0.045f);
  glHint(GL_FOG_HINT, GL_DONT_CARE);
  // Linear fog leaves everything within 70 units unfogged and turns everything from 110 units
  // onward fully grey.
  glFogf(GL_FOG_START, 70.0f);
  glFogf(GL_FOG_END, 110.0f);
  glEnable(GL_FOG);
}
