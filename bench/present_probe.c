/* A probe loaded with LD_PRELOAD into a program under measurement: it counts the pictures
 * the program presents, whichever way they reach the X server (glXSwapBuffers called by
 * the program itself, or the image uploads with which Mesa's software renderer shows
 * each swap of a program that found glXSwapBuffers on its own), and writes
 *   PRESENT_PROBE_FIRST  the CLOCK_MONOTONIC time in ns of the first present that is not
 *                        all black (for image uploads; a swap counts as it comes), once;
 *   PRESENT_PROBE_LOG    a line "seconds presents" about every half second.
 * Every hook hands the call on to the real function unchanged. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static uint64_t swaps, uploads;
static double lastLog = -1.0;
static int firstWritten;

static double Seconds(const struct timespec* t) { return t->tv_sec + t->tv_nsec / 1e9; }

/* Whether an uploaded picture of a window shows anything: a sample of its pixels has one whose colour
 * is not black (the fourth byte of a 32-bit pixel is padding or alpha, not colour). */
static int ShowsSomething(const XImage* image, unsigned width, unsigned height) {
  if (width < 320 || height < 240) return 0;  /* a cursor or an icon, not a window's picture */
  if (!image || !image->data || image->bits_per_pixel != 32) return 1;
  for (int y = 0; y < image->height; y += 7) {
    const unsigned char* row = (const unsigned char*)image->data + (long)y * image->bytes_per_line;
    for (int x = y % 13; x < image->width; x += 13) {
      const unsigned char* pixel = row + 4 * x;
      unsigned char colour[3] = {pixel[0], pixel[1], pixel[2]};
      if (image->byte_order == MSBFirst) colour[0] = pixel[3];
      if (colour[0] | colour[1] | colour[2]) return 1;
    }
  }
  return 0;
}

/* Swaps when the program calls glXSwapBuffers where this probe sees it, uploads when not. */
static void Presented(int shown) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  if (!firstWritten && shown) {
    firstWritten = 1;
    const char* path = getenv("PRESENT_PROBE_FIRST");
    FILE* f = path ? fopen(path, "w") : NULL;
    if (f) {
      fprintf(f, "%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
      fclose(f);
    }
  }
  double now = Seconds(&t);
  if (now - lastLog >= 0.5) {
    lastLog = now;
    const char* path = getenv("PRESENT_PROBE_LOG");
    FILE* f = path ? fopen(path, "a") : NULL;
    if (f) {
      fprintf(f, "%.3f %llu\n", now, (unsigned long long)(swaps ? swaps : uploads));
      fclose(f);
    }
  }
}

typedef void (*SwapFn)(void*, unsigned long);
void glXSwapBuffers(void* display, unsigned long drawable) {
  static SwapFn real;
  if (!real) real = (SwapFn)dlsym(RTLD_NEXT, "glXSwapBuffers");
  ++swaps;
  Presented(1);
  if (real) real(display, drawable);
}

typedef int (*ShmPutFn)(void*, unsigned long, void*, void*, int, int, int, int, unsigned,
                        unsigned, int);
int XShmPutImage(void* display, unsigned long d, void* gc, void* image, int sx, int sy, int dx,
                 int dy, unsigned w, unsigned h, int sendEvent) {
  static ShmPutFn real;
  if (!real) real = (ShmPutFn)dlsym(RTLD_NEXT, "XShmPutImage");
  ++uploads;
  if (!swaps) Presented(ShowsSomething((const XImage*)image, w, h));
  return real ? real(display, d, gc, image, sx, sy, dx, dy, w, h, sendEvent) : 0;
}

typedef int (*PutFn)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned);
int XPutImage(Display* display, Drawable d, GC gc, XImage* image, int sx, int sy, int dx, int dy,
              unsigned w, unsigned h) {
  static PutFn real;
  if (!real) real = (PutFn)dlsym(RTLD_NEXT, "XPutImage");
  ++uploads;
  if (!swaps) Presented(ShowsSomething(image, w, h));
  return real ? real(display, d, gc, image, sx, sy, dx, dy, w, h) : 0;
}
