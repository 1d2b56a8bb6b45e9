#include "platform/application.h"

#include <atomic>
#include <deque>
#include <exception>
#include <vector>

#include <SDL.h>

#include "platform/dialog_internal.h"
#include "platform/display_internal.h"
#include "platform/cursor.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_host.h"
#include "platform/forms/input_events.h"
#include "platform/gamepad.h"
#include "platform/message_box.h"
#include "platform/sdl_input.h"
#include "platform/threaded_timer.h"

TApplication Application;

namespace {

std::atomic<bool> EventsReady{false};
std::atomic<uint32_t> WakeType{0};
std::deque<TInputEvent> Posted;
std::vector<TInputEvent> Waited;  // the event a wait woke for, delivered by the next pass

// The timers' wake-up event, once SDL's events run (the game's Initialize, or the first
// small window of a box shown before it).
void ReadyWakeEvent() {
  if (EventsReady || !SDL_WasInit(SDL_INIT_EVENTS)) return;
  uint32_t type = SDL_RegisterEvents(1);
  WakeType = type == (uint32_t)-1 ? (uint32_t)SDL_USEREVENT : type;
  EventsReady = true;
}

// Called on a timer's thread: the main thread, waiting for window-system events, wakes.
void WakeMainThread() {
  if (!EventsReady) return;
  SDL_Event e;
  SDL_zero(e);
  e.type = WakeType;
  SDL_PushEvent(&e);  // safe from any thread
}

// The window system asked a window to close: a running dialog closes and its loop ends
// (its window was that loop's main window); otherwise the active form hears of it.
void CloseRequestedByWindowSystem() {
  Application.CloseRequested = true;
  if (TForm* dialog = RunningDialog()) {
    dialog->FormClose();
    Application.Terminate();
    return;
  }
  if (TForm* form = TForm::ActiveForm()) form->FormClose();
}

void ProcessMessagesOfApplication() { Application.ProcessMessages(); }
void RunDialogOfApplication(TForm* dialog) { Application.RunDialog(dialog); }
void EndDialogOfApplication() { Application.Terminate(); }

// Sleeps until a window-system event, a timer's wake-up or a signal (SDL turns SIGTERM and
// SIGINT into a quit event) arrives; at the latest when an edit box's caret blinks next.
void WaitForEvents() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  ReadyWakeEvent();
  SDL_Event ev;
  if (SDL_WaitEventTimeout(&ev, MsUntilCaretBlink())) TranslateSdlEvent(ev, Waited);
}

}  // namespace

TApplication::TApplication() {
  FormHost.PaintNow = PaintFormsNow;
  FormHost.CloseRequested = CloseRequestedByWindowSystem;
  FormHost.ShowError = ShowErrorBox;
  FormHost.SetCursor = SetActiveCursor;
  FormHost.RunningDialog = RunningDialog;
  BoxLoop.ProcessMessages = ProcessMessagesOfApplication;
  BoxLoop.RunDialog = RunDialogOfApplication;
  BoxLoop.EndDialog = EndDialogOfApplication;
  BoxLoop.WaitForEvents = WaitForEvents;
  BoxLoop.CloseRequested = &CloseRequested;
  BoxLoop.Title = &title_;
  TimerWakesMainThread = WakeMainThread;
}

void TApplication::RunDialog(TForm* dialog) {
  terminated_ = false;
  if (!dialog) return;
  // The loop this dialog ends is over once its window is gone, also when it fails.
  struct TLoopOver {
    bool& terminated;
    ~TLoopOver() { terminated = false; }
  } loopOver{terminated_};
  TDialogWindow window(dialog);
  dialog->Show();  // its FormShow may end the loop before the window appears
  if (!terminated_) window.Appear();
  while (!terminated_) {
    ProcessMessages();
    if (!terminated_) WaitForEvents();  // a dialog rests between events
  }
}

void TApplication::Initialize() {
  // A full-screen game must not minimise when a message box takes the focus; the first
  // click into the window counts as a click; a close request is the game's to handle.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint("SDL_QUIT_ON_LAST_WINDOW_CLOSE", "0");
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0) {
    ReadyWakeEvent();
    OpenGamepads();
  }
}

void TApplication::SetTitle(const std::string& title) { title_ = title; }

void TApplication::PostKeyDown(int key, int shift, bool repeat) {
  TInputEvent e;
  e.Type = TInputEvent::KeyDown;
  e.Key = key;
  e.Shift = shift;
  e.Repeat = repeat;
  Posted.push_back(e);
}

void TApplication::PostKeyUp(int key) {
  TInputEvent e;
  e.Type = TInputEvent::KeyUp;
  e.Key = key;
  Posted.push_back(e);
}

void TApplication::PostText(const std::string& utf8) {
  TInputEvent e;
  e.Type = TInputEvent::Text;
  e.Utf8 = utf8;
  Posted.push_back(e);
}

static void PostMouse(TInputEvent::Kind type, int x, int y, TMouseButton button) {
  TInputEvent e;
  e.Type = type;
  e.X = x;
  e.Y = y;
  e.Button = button;
  Posted.push_back(e);
}

void TApplication::PostMouseDown(int x, int y, TMouseButton button) {
  // A click: the pointer goes there, presses and lets go.
  PostMouse(TInputEvent::MouseMove, x, y, button);
  PostMouse(TInputEvent::MouseDown, x, y, button);
  PostMouse(TInputEvent::MouseUp, x, y, button);
}

void TApplication::PostMousePress(int x, int y, TMouseButton button) {
  PostMouse(TInputEvent::MouseDown, x, y, button);
}

void TApplication::PostMouseRelease(int x, int y, TMouseButton button) {
  PostMouse(TInputEvent::MouseUp, x, y, button);
}

void TApplication::PostMouseMove(int x, int y) {
  PostMouse(TInputEvent::MouseMove, x, y, TMouseButton::Left);
}

void TApplication::ProcessMessages() {
  if (OnMessagePass) {
    try {
      OnMessagePass();
    } catch (const std::exception& error) {
      ShowErrorBox(error.what());
    }
  }
  std::vector<TInputEvent> events(Posted.begin(), Posted.end());
  Posted.clear();
  events.insert(events.end(), Waited.begin(), Waited.end());
  Waited.clear();
  // Also before Initialize: a box's own window before the game's needs its events pumped.
  if (SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) TranslateSdlEvent(ev, events);
  }
  bool expose = false;
  for (const TInputEvent& e : events) {
    if (e.Type == TInputEvent::Expose) expose = true;
    DeliverInput(e);
  }
  try {
    RunPendingTimerTicks();
  } catch (const std::exception& error) {
    ShowErrorBox(error.what());
  }
  try {
    if (RunningDialog())
      PaintDialog(!expose);
    else
      PaintFormsIfChanged(expose);
  } catch (const std::exception& error) {
    ShowErrorBox(error.what());
  }
}
