/*
 * Each GL entry point here records into the shared GlRecord instead of drawing: glBegin/glEnd and
 * glNewList/glEndList set and clear InBegin and InList, and any call GL would reject at that point
 * sets OutOfOrder. Colour, normal, vertex and scale arguments pass through NoteFinite, which sets
 * NonFinite on any NaN or infinity, and glVertex3fv counts Vertices.
 */
#include "gl_recorder.h"

#include <GL/gl.h>

#include <cmath>

TGlRecord GlRecord;

static void NoteFinite(const GLfloat* v, int n) {
  for (int k = 0; k < n; ++k)
    if (!std::isfinite(v[k])) GlRecord.NonFinite = true;
}

extern "C" {

void glEnable(GLenum) {
  if (GlRecord.InBegin) GlRecord.OutOfOrder = true;
}

void glShadeModel(GLenum) {
  if (GlRecord.InBegin) GlRecord.OutOfOrder = true;
}

GLuint glGenLists(GLsizei range) {
  if (range <= 0 || GlRecord.InBegin) {
    GlRecord.OutOfOrder = true;
    return 0;
  }
  // Names start at 1 and run on across calls: ranges of 3 then 2 return 1 then 4, leaving
  // ListsMade at 6.
  GLuint first = GlRecord.ListsMade + 1;
  GlRecord.ListsMade += (GLuint)range;
  return first;
}

void glNewList(GLuint list, GLenum) {
  if (list == 0 || list > GlRecord.ListsMade || GlRecord.InList) GlRecord.OutOfOrder = true;
  GlRecord.InList = true;
}

void glEndList() {
  if (!GlRecord.InList || GlRecord.InBegin) GlRecord.OutOfOrder = true;
  GlRecord.InList = false;
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
  if (GlRecord.InBegin) GlRecord.OutOfOrder = true;
  const GLfloat v[3] = {x, y, z};
  NoteFinite(v, 3);
}

void glBegin(GLenum) {
  if (GlRecord.InBegin) GlRecord.OutOfOrder = true;
  GlRecord.InBegin = true;
}

void glEnd() {
  if (!GlRecord.InBegin) GlRecord.OutOfOrder = true;
  GlRecord.InBegin = false;
}

void glColor3fv(const GLfloat* v) { NoteFinite(v, 3); }
void glNormal3fv(const GLfloat* v) { NoteFinite(v, 3); }

void glVertex3fv(const GLfloat* v) {
  if (!GlRecord.InBegin) GlRecord.OutOfOrder = true;
  NoteFinite(v, 3);
  GlRecord.Vertices++;
}

}  // extern "C"
