#pragma once
// A stand-in for the few GL calls a model's loading makes, so the model readers can be
// fuzzed without a GL context. Linked into the fuzz targets, these definitions take the
// place of the GL library's; they record what a display list would hold and check that the
// calls come in an order GL accepts.
#include <cstdint>

struct TGlRecord {
  uint32_t ListsMade = 0;   // names handed out by glGenLists
  bool InList = false;      // between glNewList and glEndList
  bool InBegin = false;     // between glBegin and glEnd
  long Vertices = 0;        // glVertex calls since the last reset
  bool NonFinite = false;   // a colour, normal, vertex or scale that is not a finite number
  bool OutOfOrder = false;  // a call GL would refuse where it came
};
extern TGlRecord GlRecord;
