#pragma once
// What the forms need from the application above them: repainting, the window system's
// close request, the error box, the cursor, and the dialog that runs in a window of its
// own. The application fills it in when it is made; until then each does nothing (an
// error then goes to stderr).
#include <string>

class TForm;

struct TFormHost {
  void (*PaintNow)() = nullptr;        // compose and present the visible forms now
  void (*CloseRequested)() = nullptr;  // the window system asked the window to close
  void (*ShowError)(const std::string& text) = nullptr;  // a handler failed
  void (*SetCursor)(int cursor) = nullptr;  // the cursor for the control under the mouse
  TForm* (*RunningDialog)() = nullptr;      // the dialog in its own window, or none
};

extern TFormHost FormHost;

// The dialog running in its own window now, or nullptr.
inline TForm* HostDialog() { return FormHost.RunningDialog ? FormHost.RunningDialog() : nullptr; }
