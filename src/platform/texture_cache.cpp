/*
 * Keeps GL textures for pictures and canvases, uploading pixels again only when their content has
 * changed. Entries are keyed by the object's address and a kind: 0 for an opaque picture, 1 for a
 * keyed picture, 2 for a canvas. Each entry records the frame it was last used in. A picture is
 * checked by a sampled fingerprint plus a change serial that MarkPictureChanged raises; a canvas
 * is checked by its Version. EndFrame deletes entries unused for more than 600 frames.
 * PictureTexture reaches the cache only while ComposingTextures is set, and returns 0 otherwise.
 */
#include "platform/texture_cache.h"

#include <GL/gl.h>

#include <vector>

#include "platform/forms/state_hash.h"

namespace {

std::map<const TBitmap*, uint64_t>& ChangeSerials() {
  // A function-local static is created on first use, so it exists before any caller needs it.
  static std::map<const TBitmap*, uint64_t> serials;
  return serials;
}

// Uploads RGBA pixels, rows top first, into `name` (made when 0).
void Upload(unsigned& name, int width, int height, const std::vector<uint8_t>& rgba) {
  if (!name) glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Rows are read tightly packed rather than padded to the default 4-byte alignment.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Nearest filtering keeps pixels sharp when scaled; clamping stops the edges from sampling the
  // opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba.data());
}

}  // namespace

uint64_t PictureFingerprint(const TBitmap& picture) {
  THasher h;
  h.Add((uint64_t)picture.Width);
  h.Add((uint64_t)picture.Height);
  h.Add((uint64_t)picture.Transparent);
  size_t bytes = picture.Pixels.size();
  // Samples about 1021 bytes whatever the size: 640 x 480 x 3 = 921,600 bytes gives a step of 903
  // and 1021 samples. A change that touches only unsampled bytes is seen through the serial added
  // below.
  size_t step = bytes / 1021 + 1;
  for (size_t i = 0; i < bytes; i += step) h.Add((uint64_t)picture.Pixels[i]);
  auto it = ChangeSerials().find(&picture);
  if (it != ChangeSerials().end()) h.Add(it->second);
  return h.Value;
}

void MarkPictureChanged(const TBitmap* picture) { ChangeSerials()[picture]++; }

TTextureCache::TEntry& TTextureCache::Slot(const void* key, int kind) {
  // An unseen key adds a default entry, which the callers treat as having no texture yet since
  // Name is 0.
  TEntry& e = entries_[{key, kind}];
  e.LastUse = frame_;
  return e;
}

unsigned TTextureCache::ForPicture(const TBitmap& picture, bool transparent) {
  TEntry& e = Slot(&picture, transparent ? 1 : 0);
  uint64_t fingerprint = PictureFingerprint(picture);
  // The same picture shown keyed and unkeyed has two entries, so each keeps its own texture.
  if (e.Name && e.Fingerprint == fingerprint) return e.Name;
  int w = picture.Width, h = picture.Height;
  std::vector<uint8_t> rgba((size_t)w * h * 4);
  uint32_t key = picture.TransparentColor();
  // The key's bits 16–23 are compared with each pixel's first byte, 8–15 with its second and 0–7
  // with its third. Only an exact match becomes fully transparent.
  uint8_t kr = key >> 16, kg = (key >> 8) & 0xFF, kb = key & 0xFF;
  const uint8_t* src = picture.Pixels.data();
  for (size_t i = 0; i < (size_t)w * h; i++, src += 3) {
    rgba[i * 4 + 0] = src[0];
    rgba[i * 4 + 1] = src[1];
    rgba[i * 4 + 2] = src[2];
    bool hole = transparent && src[0] == kr && src[1] == kg && src[2] == kb;
    rgba[i * 4 + 3] = hole ? 0 : 255;
  }
  Upload(e.Name, w, h, rgba);
  e.Width = w;
  e.Height = h;
  e.Fingerprint = fingerprint;
  return e.Name;
}

unsigned TTextureCache::ForCanvas(const TCanvas& canvas) {
  TEntry& e = Slot(&canvas, 2);
  if (e.Name && e.Fingerprint == canvas.Version) return e.Name;
  const TBitmap& image = canvas.Image;
  int w = image.Width, h = image.Height;
  std::vector<uint8_t> rgba((size_t)w * h * 4);
  // The painted mask is used only when it has one flag per pixel; otherwise every pixel gets alpha
  // 0.
  bool masked = canvas.Painted.size() == (size_t)w * h;
  const uint8_t* src = image.Pixels.data();
  for (size_t i = 0; i < (size_t)w * h; i++, src += 3) {
    rgba[i * 4 + 0] = src[0];
    rgba[i * 4 + 1] = src[1];
    rgba[i * 4 + 2] = src[2];
    rgba[i * 4 + 3] = masked && canvas.Painted[i] ? 255 : 0;
  }
  Upload(e.Name, w, h, rgba);
  e.Width = w;
  e.Height = h;
  e.Fingerprint = canvas.Version;
  return e.Name;
}

void TTextureCache::EndFrame() {
  frame_++;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Example: an entry last used in frame 100 survives through frame 700 and is deleted when
    // frame_ reaches 701.
    if (frame_ - it->second.LastUse > 600) {
      if (it->second.Name) glDeleteTextures(1, &it->second.Name);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void TTextureCache::Clear() {
  for (auto& [key, e] : entries_)
    if (e.Name) glDeleteTextures(1, &e.Name);
  entries_.clear();
}

TTextureCache* ComposingTextures = nullptr;

unsigned PictureTexture(const TBitmap& picture, bool transparent) {
  // Without a cache being composed, 0 is returned and no texture is made.
  if (!ComposingTextures) return 0;
  return ComposingTextures->ForPicture(picture, transparent);
}
