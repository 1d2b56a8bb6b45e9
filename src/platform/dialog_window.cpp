// The setup dialog's own small window, with its own GL and ImGui contexts, running its
// own message loop until Terminate(). Everything is gone afterwards, so the game window
// can be made after it.
#include <SDL.h>
#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "platform/compositor.h"
#include "platform/cursor.h"
#include "platform/dialog_internal.h"
#include "platform/display_internal.h"
#include "platform/gl_state_guard.h"
#include "platform/forms/state_hash.h"
#include "core/errors.h"

namespace {

// The innermost running dialog lives in these globals; a nested TDialogWindow saves them in TOuter
// and puts them back when it ends, so one dialog at a time uses them.
TForm* Dialog = nullptr;
SDL_Window* DialogWindow = nullptr;
SDL_GLContext DialogContext = nullptr;
TRenderSurface DialogSurface;
// PaintedOnce stays false until the first paint, so PaintDialog(true) always paints once before it
// compares signatures.
uint64_t PaintedSignature = 0;
bool PaintedOnce = false;

}  // namespace

TForm* RunningDialog() { return Dialog; }
SDL_Window* RunningDialogWindow() { return DialogWindow; }

// Before the game window exists and with no dialog running, this returns whatever GameWindowHandle
// gives.
SDL_Window* CurrentTopWindow() {
  if (DialogWindow) return DialogWindow;
  return GameWindowHandle();
}

void PaintFormsNow() {
  if (Dialog) {
    PaintDialog(false);
    return;
  }
  PaintGameWindowNow();
}

void PaintDialog(bool onlyIfChanged) {
  // All three are set together by Open, so a missing one means no dialog runs and nothing is
  // drawn.
  if (!Dialog || !DialogWindow || !DialogContext) return;
  uint64_t signature = Dialog->StateHash();
  if (onlyIfChanged && PaintedOnce && signature == PaintedSignature) return;
  // The caller's context is saved so that painting from inside the game's loop leaves the game's
  // context current afterwards.
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
  SDL_GL_MakeCurrent(DialogWindow, DialogContext);
  {
    TGlStateGuard guard;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(DialogWindow, &w, &h);
    // The dialog's form fills its window from the top-left corner.
    std::vector<TForm*> only{Dialog};
    // With the origin at the form's Left and Top, the form's top-left pixel lands on the window's
    // top-left; 0 is passed because the dialog shows no 3D picture.
    ComposeForms(DialogSurface, only, Dialog->Left(), Dialog->Top(), w, h, 0);
  }
  SDL_GL_SwapWindow(DialogWindow);
  if (previousContext != DialogContext)
    SDL_GL_MakeCurrent(previousContext ? previousWindow : nullptr, previousContext);
  PaintedSignature = signature;
  PaintedOnce = true;
}

void ReadDialogPixels(TBitmap& out) {
  // Reset first, so every early return leaves an empty bitmap.
  out = TBitmap();
  if (!Dialog || !DialogWindow || !DialogContext) return;
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
  SDL_GL_MakeCurrent(DialogWindow, DialogContext);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(DialogWindow, &w, &h);
  {
    TGlStateGuard guard;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::vector<TForm*> only{Dialog};
    ComposeForms(DialogSurface, only, Dialog->Left(), Dialog->Top(), w, h, 0);
    // Waits until the drawing is done before the read.
    glFinish();
    std::vector<uint8_t> rows((size_t)w * h * 3);
    // Alignment 1 keeps rows packed at w * 3 bytes, e.g. 903 bytes for w = 301 rather than 904,
    // which the row copy below counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    out.SetSize(w, h);
    // OpenGL's row 0 is the bottom one, so with h = 200 bitmap row 0 comes from read row 199.
    for (int y = 0; y < h; y++)
      std::copy_n(rows.data() + (size_t)(h - 1 - y) * w * 3, (size_t)w * 3, out.PixelAt(0, y));
  }
  if (previousContext != DialogContext)
    SDL_GL_MakeCurrent(previousContext ? previousWindow : nullptr, previousContext);
}

// What the window of a dialog that runs already was, put aside while a message box opens
// its own small window over it.
struct TDialogWindow::TOuter {
  // These initialisers copy the globals when `new TOuter` runs, which snapshots the outer dialog;
  // its surface is moved out, and Open gives DialogSurface a fresh one.
  TForm* Form = Dialog;
  SDL_Window* Window = DialogWindow;
  SDL_GLContext Context = DialogContext;
  TRenderSurface Surface = std::move(DialogSurface);
  uint64_t Signature = PaintedSignature;
  bool Painted = PaintedOnce;
};

// outer_ is made before Open changes any global; when Open throws, Restore puts the outer dialog
// back, since the destructor will not run.
TDialogWindow::TDialogWindow(TForm* dialog) : outer_(new TOuter) {
  try {
    Open(dialog);
  } catch (...) {
    Restore();
    throw;
  }
}

void TDialogWindow::Open(TForm* dialog) {
  DialogSurface = TRenderSurface();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw GameError(std::string("The setup window cannot be opened: ") + SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  DialogWindow = SDL_CreateWindow(dialog->Caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, dialog->Width(), dialog->Height(),
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_UTILITY);
  if (!DialogWindow)
    throw GameError(std::string("The setup window cannot be opened: ") + SDL_GetError());
  DialogContext = SDL_GL_CreateContext(DialogWindow);
  if (!DialogContext) {
    // The window is destroyed here, because with open_ still false the destructor would skip it.
    SDL_DestroyWindow(DialogWindow);
    DialogWindow = nullptr;
    throw GameError(std::string("The setup window has no OpenGL drawing: ") + SDL_GetError());
  }
  // Saved before switching, so the destructor can make this pair current again.
  previousWindow_ = SDL_GL_GetCurrentWindow();
  previousContext_ = SDL_GL_GetCurrentContext();
  SDL_GL_MakeCurrent(DialogWindow, DialogContext);
  SDL_GL_SetSwapInterval(1);
  // CreateSurfaceGui needs the dialog's context current, which the line above makes it.
  CreateSurfaceGui(DialogSurface);
  Dialog = dialog;
  PaintedOnce = false;
  ApplyCursorState();
  // Only from here on does the destructor tear the window down; before it, only Restore runs.
  open_ = true;
}

void TDialogWindow::Appear() {
  SDL_ShowWindow(DialogWindow);
  SDL_RaiseWindow(DialogWindow);
  PaintDialog(false);
}

TDialogWindow::~TDialogWindow() {
  if (open_) {
    if (Dialog) Dialog->Hide();
    // DestroySurfaceGui must run with the dialog's context current, before that context is
    // deleted.
    SDL_GL_MakeCurrent(DialogWindow, DialogContext);
    DestroySurfaceGui(DialogSurface);
    SDL_GL_MakeCurrent(DialogWindow, nullptr);
    SDL_GL_DeleteContext(DialogContext);
    // When no context was current at opening, none is made current here.
    if (previousContext_) SDL_GL_MakeCurrent((SDL_Window*)previousWindow_, previousContext_);
    SDL_DestroyWindow(DialogWindow);
  }
  Restore();
}

void TDialogWindow::Restore() {
  // The outer dialog, if any, comes back.
  Dialog = outer_->Form;
  DialogWindow = outer_->Window;
  DialogContext = outer_->Context;
  DialogSurface = std::move(outer_->Surface);
  PaintedSignature = outer_->Signature;
  PaintedOnce = outer_->Painted;
  // Restore runs once per object, from the failed constructor or from the destructor.
  delete outer_;
  outer_ = nullptr;
}
