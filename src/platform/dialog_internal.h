#pragma once
// The small dialog window of TApplication::RunDialog, while it runs.
#include <cstdint>

#include "platform/forms/forms.h"

struct SDL_Window;

TForm* RunningDialog();          // nullptr when no dialog runs
SDL_Window* RunningDialogWindow();
// The window a message box should stand over (the dialog's or the game's), or none.
SDL_Window* CurrentTopWindow();
// Composes the visible forms and presents them now (running dialog or game window).
void PaintFormsNow();
// Composes the dialog into its window; with onlyIfChanged, only when its look changed.
void PaintDialog(bool onlyIfChanged);
// Composes the dialog and reads its window's pixels back (rows top first), for the tests.
// Empty when no dialog runs.
void ReadDialogPixels(TBitmap& out);

// The dialog's small window while it exists: opened by the constructor (title: the form's
// Caption, client area: its size, centred on the desktop, hidden until Appear), which
// throws GameError when no window can be made at all. A dialog that runs already is put
// aside and comes back when this one is gone.
class TDialogWindow {
 public:
  explicit TDialogWindow(TForm* dialog);
  ~TDialogWindow();
  TDialogWindow(const TDialogWindow&) = delete;
  TDialogWindow& operator=(const TDialogWindow&) = delete;
  void Appear();  // shows, raises and paints the window

 private:
  struct TOuter;
  void Open(TForm* dialog);
  void Restore();
  TOuter* outer_;
  bool open_ = false;
  void* previousWindow_ = nullptr;
  void* previousContext_ = nullptr;
};
