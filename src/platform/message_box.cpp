#include "platform/message_box.h"

#include <cstdio>

#include <SDL.h>

#include "platform/cursor.h"
#include "platform/dialog_internal.h"
#include "platform/display_internal.h"
#include "platform/forms/input_events.h"
#include "platform/forms/message_form.h"

MessageBoxFunction MessageBoxHook;
TBoxLoop BoxLoop;

static const char DefaultBoxTitle[] = "Vontel";

namespace {

// The boxes break lines at LF; the game's texts use CR LF.
std::string WithoutCarriageReturns(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

// Inside the game window: the box is the topmost form and takes all input until it is
// answered; the game's timer goes on as it does under any other box.
MsgResult ShowInGameWindow(TMessageForm& box) {
  TForm* previousModal = ModalForm();
  SetModalForm(&box);
  ShowCursor(true);
  box.Show();
  PaintFormsNow();
  while (!box.Answered) {
    BoxLoop.ProcessMessages();
    if (*BoxLoop.CloseRequested && !box.Answered) box.Answer(box.HarmlessAnswer());
    if (!box.Answered) BoxLoop.WaitForEvents();
  }
  box.Hide();
  SetModalForm(previousModal);
  ShowCursor(false);
  PaintFormsNow();
  return box.Result;
}

// Before the game window: a small window of its own. False when no window can be opened.
bool ShowInOwnWindow(TMessageForm& box) {
  // Closing the box's window answers it; it does not ask the game to end.
  bool closeRequested = *BoxLoop.CloseRequested;
  box.OnAnswer = [] { BoxLoop.EndDialog(); };
  try {
    BoxLoop.RunDialog(&box);
  } catch (const std::exception&) {
    *BoxLoop.CloseRequested = closeRequested;
    return false;
  }
  *BoxLoop.CloseRequested = closeRequested;
  if (!box.Answered) box.Answer(box.HarmlessAnswer());
  return true;
}

// The window system's own box; false when it cannot show one (no display, no fonts).
bool ShowSystemBox(const std::string& shown, const std::string& title, MsgButtons buttons,
                   MsgIcon icon, MsgResult& result) {
  SDL_MessageBoxButtonData okButtons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
       (int)MsgResult::Ok, "OK"}};
  SDL_MessageBoxButtonData abortIgnore[] = {
      {0, (int)MsgResult::Abort, "Abort"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
       (int)MsgResult::Ignore, "Ignore"}};
  SDL_MessageBoxData box = {};
  box.flags = icon == MsgIcon::Error     ? SDL_MESSAGEBOX_ERROR
              : icon == MsgIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                         : SDL_MESSAGEBOX_INFORMATION;
  box.window = CurrentTopWindow();
  box.title = title.c_str();
  box.message = shown.c_str();
  if (buttons == MsgButtons::Ok) {
    box.numbuttons = 1;
    box.buttons = okButtons;
  } else {
    box.numbuttons = 2;
    box.buttons = abortIgnore;
  }
  int chosen = -1;
  if (SDL_ShowMessageBox(&box, &chosen) != 0 || chosen < 0) return false;
  result = (MsgResult)chosen;
  return true;
}

MsgResult ShowBox(const std::string& text, const std::string& title, MsgButtons buttons,
                  MsgIcon icon, bool alreadyOnStderr) {
  if (MessageBoxHook) return MessageBoxHook(text, title, buttons);

  std::string shown = WithoutCarriageReturns(text);
  // An error before the title is set still says whose box it is.
  const std::string boxTitle = title.empty() ? std::string(DefaultBoxTitle) : title;
  TMessageForm box(shown, boxTitle, buttons, icon);
  bool looping = BoxLoop.ProcessMessages && BoxLoop.RunDialog && BoxLoop.EndDialog &&
                 BoxLoop.WaitForEvents &&
                 BoxLoop.CloseRequested;
  if (looping && GameWindowOpen() && !RunningDialog()) return ShowInGameWindow(box);
  if (looping && ShowInOwnWindow(box)) return box.Result;
  MsgResult result;
  if (ShowSystemBox(shown, boxTitle, buttons, icon, result)) return result;
  // No box could be shown at all: the text still reaches the player's terminal, and the
  // harmless answer is taken.
  if (!alreadyOnStderr) std::fprintf(stderr, "%s: %s\n", boxTitle.c_str(), shown.c_str());
  return box.HarmlessAnswer();
}

}  // namespace

MsgResult ShowMessageBox(const std::string& text, const std::string& title, MsgButtons buttons,
                         MsgIcon icon) {
  return ShowBox(text, title, buttons, icon, false);
}

void ShowErrorBox(const std::string& text) {
  std::fprintf(stderr, "%s\n", WithoutCarriageReturns(text).c_str());
  ShowBox(text, BoxLoop.Title ? *BoxLoop.Title : std::string(), MsgButtons::Ok, MsgIcon::Error,
          true);
}
