// Forms: z-order, showing and hiding, activation, bounds and the canvas.
#include <algorithm>

#include "platform/forms/forms.h"
#include "platform/forms/form_host.h"
#include "platform/forms/state_hash.h"

namespace {

// All forms that exist, bottom first; the last entry is topmost.
std::vector<TForm*>& Forms() {
  static std::vector<TForm*> forms;
  return forms;
}

// The form whose FormActivate ran last; compared so that activation runs only on a change.
TForm* LastActive = nullptr;
// Gives each canvas its own upper 32 bits for Version, so versions of different canvases do not
// collide.
uint64_t NextCanvasBase = 1;

// Any earlier entry is removed first, so a form appears once and ends up topmost.
void MoveToTop(TForm* form) {
  auto& forms = Forms();
  auto it = std::find(forms.begin(), forms.end(), form);
  if (it != forms.end()) forms.erase(it);
  forms.push_back(form);
}

// Walks children topmost first and descends into the first hit, so the deepest control under the
// point wins; a container with no child under the point is returned itself.
TControl* HitTest(const TForm& form, const TControl* parent, int x, int y, bool needEnabled) {
  std::vector<TControl*> children = form.ChildrenInDrawOrder(parent);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    TControl* child = *it;
    if (!child->Visible || !child->Contains(x, y)) continue;
    if (needEnabled && !child->Enabled()) continue;  // looked through, with its children
    if (TControl* inner = HitTest(form, child, x, y, needEnabled)) return inner;
    return child;
  }
  return nullptr;
}

}  // namespace

// --- canvas ---

void TCanvas::SetSize(int width, int height) {
  // The same size leaves the image and Version untouched.
  if (width == Image.Width && height == Image.Height) return;
  TBitmap old = std::move(Image);
  std::vector<uint8_t> oldPainted = std::move(Painted);
  Image.SetSize(width, height);
  Painted.assign((size_t)Image.Width * Image.Height, 0);
  // Copies the overlapping top-left block row by row: growing 100x50 to 200x80 keeps the old
  // 100x50 pixels, and the rest is marked unpainted.
  int w = std::min(old.Width, Image.Width), h = std::min(old.Height, Image.Height);
  for (int y = 0; y < h; y++) {
    std::copy_n(old.PixelAt(0, y), (size_t)w * 3, Image.PixelAt(0, y));
    std::copy_n(oldPainted.begin() + (size_t)y * old.Width, w,
                Painted.begin() + (size_t)y * Image.Width);
  }
  // Version 0 means never sized: the first resize starts at base << 32, so each canvas keeps its
  // own range while it changes fewer than 2^32 times.
  if (Version == 0) Version = (NextCanvasBase++) << 32;  // unique per canvas
  Version++;
}

void TCanvas::Draw(int x, int y, const TBitmap& picture) {
  if (picture.Width <= 0 || picture.Height <= 0) return;
  if (picture.Pixels.size() < (size_t)picture.Width * picture.Height * 3) return;
  // Painted is rebuilt empty whenever its size does not match the image, keeping the per-pixel
  // indexing below in range.
  if (Painted.size() != (size_t)Image.Width * Image.Height)
    Painted.assign((size_t)Image.Width * Image.Height, 0);
  // The transparent key colour, split into bytes for comparison with the RGB pixels.
  uint32_t key = picture.TransparentColor();
  uint8_t kr = key >> 16, kg = (key >> 8) & 0xFF, kb = key & 0xFF;
  // The destination is clipped to the canvas and the source is read from the clipped offset:
  // drawing at x = -3 starts at picture column 3.
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(Image.Width, x + picture.Width), y1 = std::min(Image.Height, y + picture.Height);
  for (int py = y0; py < y1; py++) {
    const uint8_t* src = picture.PixelAt(x0 - x, py - y);
    uint8_t* dst = Image.PixelAt(x0, py);
    uint8_t* painted = Painted.data() + (size_t)py * Image.Width + x0;
    for (int px = x0; px < x1; px++, src += 3, dst += 3, painted++) {
      // Key-coloured pixels are skipped and left unpainted, so whatever was drawn there before
      // shows through.
      if (picture.Transparent && src[0] == kr && src[1] == kg && src[2] == kb) continue;
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      *painted = 1;
    }
  }
  // Version rises even when the picture lay entirely outside the canvas.
  Version++;
}

void TCanvas::FillRect(int x, int y, int w, int h, uint32_t rgb) {
  if (Painted.size() != (size_t)Image.Width * Image.Height)
    Painted.assign((size_t)Image.Width * Image.Height, 0);
  int x0 = std::max(0, x), y0 = std::max(0, y);
  // Clipped to the canvas; a zero or negative width or height fills nothing but still bumps
  // Version.
  int x1 = std::min(Image.Width, x + w), y1 = std::min(Image.Height, y + h);
  for (int py = y0; py < y1; py++) {
    for (int px = x0; px < x1; px++) {
      uint8_t* dst = Image.PixelAt(px, py);
      dst[0] = rgb >> 16;
      dst[1] = (rgb >> 8) & 0xFF;
      dst[2] = rgb & 0xFF;
      Painted[(size_t)py * Image.Width + px] = 1;
    }
  }
  Version++;
}

// --- form ---

TForm::TForm() {
  // The canvas starts at the default 800x600 bounds, and the form joins the z-order on top while
  // still hidden.
  Canvas.SetSize(width_, height_);
  Forms().push_back(this);
}

TForm::~TForm() {
  auto& forms = Forms();
  // Removed from the z-order and cleared as last active, so the pointer is neither compared nor
  // activated after destruction.
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  if (LastActive == this) LastActive = nullptr;
}

void TForm::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  // Negative sizes become 0; the canvas follows the new size, keeping what still fits.
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  Canvas.SetSize(width_, height_);
  // A visible form moving onto or off the screen can change which form is active.
  if (visible_) UpdateActiveForm();
}

void TForm::SetLeft(int left) { SetBounds(left, top_, width_, height_); }
void TForm::SetTop(int top) { SetBounds(left_, top, width_, height_); }
void TForm::SetWidth(int width) { SetBounds(left_, top_, width, height_); }
void TForm::SetHeight(int height) { SetBounds(left_, top_, width_, height); }

void TForm::Show() {
  // Showing an already visible form only raises it; FormShow runs only on the change from hidden
  // to visible.
  if (visible_) {
    BringToFront();
    return;
  }
  visible_ = true;
  MoveToTop(this);
  // FormShow runs after the form is topmost and visible but before activation, so FormActivate
  // follows it.
  FormShow();
  UpdateActiveForm();
}

void TForm::Hide() {
  if (!visible_) return;
  visible_ = false;
  UpdateActiveForm();
}

void TForm::BringToFront() {
  MoveToTop(this);
  if (visible_) UpdateActiveForm();
}

TFormHost FormHost;

void TForm::Update() {
  if (FormHost.PaintNow) FormHost.PaintNow();
}

bool TForm::OnScreen() const {
  // The screen is 800x600: a form overlapping it partly counts, one at left 800 or top 600 does
  // not.
  return visible_ && left_ < 800 && top_ < 600 && left_ + width_ > 0 && top_ + height_ > 0;
}

void TForm::SetFocus(TControl* control) {
  // Not checked against CanFocus; FocusedControl falls back to another control when this one
  // cannot take keys.
  ActiveControl = control;
  if (control) control->FocusEnter();
}

TControl* TForm::ControlAt(int formX, int formY) const {
  return HitTest(*this, nullptr, formX, formY, false);
}

TControl* TForm::InputControlAt(int formX, int formY) const {
  return HitTest(*this, nullptr, formX, formY, true);
}

TControl* TForm::FocusedControl() {
  // A control takes keys only when it and all its parents are showing and enabled.
  auto usable = [](TControl* c) { return c->Showing() && c->EnabledWithParents(); };
  // An ActiveControl belonging to another form is ignored.
  if (ActiveControl && ActiveControl->Form == this && usable(ActiveControl)) return ActiveControl;
  // The fallback is the first focusable control in creation order, not in drawing order.
  for (auto& control : controls_)
    if (control->CanFocus() && usable(control.get())) return control.get();
  return nullptr;
}

std::vector<TControl*> TForm::ChildrenInDrawOrder(const TControl* parent) const {
  std::vector<TControl*> out;
  // Two passes: plain controls first, then windowed ones, each in creation order, so windowed
  // controls are drawn above and hit first.
  for (int windowed = 0; windowed < 2; windowed++)
    for (auto& control : controls_)
      if (control->Parent == parent && control->Windowed() == (windowed == 1))
        out.push_back(control.get());
  return out;
}

const std::vector<TForm*>& TForm::ZOrder() { return Forms(); }

TForm* TForm::ActiveForm() {
  auto& forms = Forms();
  // The topmost form on the screen wins; visible forms parked off the screen are passed over.
  for (auto it = forms.rbegin(); it != forms.rend(); ++it)
    if ((*it)->OnScreen()) return *it;
  return nullptr;
}

void TForm::UpdateActiveForm() {
  TForm* now = ActiveForm();
  // FormActivate runs only on a change of active form; a change to no active form runs nothing.
  if (now == LastActive) return;
  LastActive = now;
  if (now) now->FormActivate();
}

TForm* TForm::FormAt(int x, int y) {
  auto& forms = Forms();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    TForm* f = *it;
    // Unlike ActiveForm, any visible form counts here, on screen or not; the right and bottom
    // edges are exclusive.
    if (f->visible_ && x >= f->left_ && y >= f->top_ && x < f->left_ + f->width_ &&
        y < f->top_ + f->height_)
      return f;
  }
  return nullptr;
}

uint64_t TForm::StateHash() const {
  THasher h;
  // The form's address is mixed in so two forms in equal states hash differently; the canvas adds
  // only its Version, and each control adds its own hash.
  h.Add(this);
  h.Add((uint64_t)left_);
  h.Add((uint64_t)top_);
  h.Add((uint64_t)width_);
  h.Add((uint64_t)height_);
  h.Add((uint64_t)visible_);
  h.Add((uint64_t)Color);
  h.Add((uint64_t)ShowsScene);
  h.Add(Canvas.Version);
  h.Add(ActiveControl);
  for (auto& control : controls_) h.Add(control->StateHash());
  return h.Value;
}
