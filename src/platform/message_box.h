#pragma once
// Message boxes: OK, Abort/Ignore, and the application's standard error box. Tests replace
// the box with MessageBoxHook to see what would be shown and to choose the answer.
#include <functional>
#include <string>

#include "platform/forms/message_form.h"  // MsgButtons, MsgIcon, MsgResult

MsgResult ShowMessageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                         MsgIcon icon = MsgIcon::Information);
// The error box of a failed event handler or start-up step (title: the application's).
void ShowErrorBox(const std::string& text);

// The message loop a box waits in, and the application's title and close request. The
// application fills it in when it is made; without it a box shows as the window system's.
class TForm;
struct TBoxLoop {
  void (*ProcessMessages)() = nullptr;
  void (*RunDialog)(TForm* dialog) = nullptr;  // throws when no window can be opened
  void (*EndDialog)() = nullptr;
  void (*WaitForEvents)() = nullptr;  // sleeps until there is something to do
  bool* CloseRequested = nullptr;
  const std::string* Title = nullptr;
};
extern TBoxLoop BoxLoop;

using MessageBoxFunction =
    std::function<MsgResult(const std::string& text, const std::string& title, MsgButtons)>;
extern MessageBoxFunction MessageBoxHook;  // empty: real SDL message box
