/*
 * Shows a TBitmap at the control's place on its form. SetPicture keeps the pointer, bumps
 * PictureSerial, reports the change with MarkPictureChanged, and with AutoSize takes the picture's
 * size. StateHash covers the pointer, the serial and PictureFingerprint, so the hash moves when
 * another picture is set.
 */
#include "platform/forms/control_look.h"
#include "platform/forms/forms.h"
#include "platform/forms/state_hash.h"
#include "platform/texture_cache.h"

void TImage::SetPicture(const TBitmap* picture) {
  Picture = picture;
  PictureSerial++;
  if (picture) MarkPictureChanged(picture);
  AdjustSize();
}

void TImage::AdjustSize() {
  if (AutoSize && Picture) {
    Width = Picture->Width;
    Height = Picture->Height;
  }
}

uint64_t TImage::StateHash() const {
  THasher h;
  h.Add(BaseControlHash(*this));
  h.Add(Picture);
  h.Add(PictureSerial);
  h.Add((uint64_t)Transparent);
  if (Picture) h.Add(PictureFingerprint(*Picture));
  return h.Value;
}

void TImage::Draw(TDrawList& d) {
  // A missing picture or one with no pixels draws nothing, not even a background.
  if (!Picture || Picture->Width <= 0 || Picture->Height <= 0) return;
  d.Picture(FormLeft(), FormTop(), *Picture, Transparent || Picture->Transparent);
}
