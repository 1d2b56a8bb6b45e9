/*
 * Turns SDL events into the forms' input events. Keys become Windows virtual-key codes, mouse
 * positions go from window pixels to form pixels, window closes and quits become close requests,
 * and exposure, resize and restore become repaints. Every other event type is handed to the
 * gamepad translation. Key and text events are taken whatever window they come from. Mouse events
 * are dropped unless they belong to the running dialog's window or the game window.
 */
#include "platform/sdl_input.h"

#include <SDL.h>

#include "platform/dialog_internal.h"
#include "platform/display_internal.h"
#include "platform/gamepad.h"

int VirtualKeyFromSdl(int key) {
  // Letters and digits map to the uppercase ASCII codes: SDLK_c gives 'C', 67.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  // F1 to F12 map to consecutive codes from 112: F3 gives 114.
  if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
  // Keypad 1 to 9 map to 97..105; keypad 0 is handled in the switch as 96.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_ESCAPE: return 27;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_KP_0: return 96;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL: case SDLK_RCTRL: return 17;
    case SDLK_LALT: case SDLK_RALT: return 18;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    // Returning 0 makes TranslateSdlEvent drop the key event.
    default: return 0;
  }
}

namespace {

// Window pixels of an event into the pixels the forms use. `inPicture` tells whether the
// point lies on the picture rather than in a black bar beside it (x, y are then clamped).
bool ToGamePixels(uint32_t windowId, int wx, int wy, int& x, int& y, bool& inPicture) {
  inPicture = true;
  SDL_Window* dialog = RunningDialogWindow();
  // The dialog window is drawn at its own size, so its pixels are used as they are and always
  // count as in the picture.
  if (dialog && SDL_GetWindowID(dialog) == windowId) {
    x = wx;
    y = wy;
    return true;
  }
  SDL_Window* game = GameWindowHandle();
  if (!game || SDL_GetWindowID(game) != windowId) return false;
  // In the game window the picture may be scaled and set between black bars; WindowToFormPixels
  // both maps the point and tells whether it hit the picture.
  inPicture = WindowToFormPixels(wx, wy, x, y);
  return true;
}

TMouseButton ButtonOf(uint8_t button) {
  if (button == SDL_BUTTON_RIGHT) return TMouseButton::Right;
  if (button == SDL_BUTTON_MIDDLE) return TMouseButton::Middle;
  // Any button that is neither right nor middle, extra buttons included, counts as Left.
  return TMouseButton::Left;
}

int ShiftStateOf(uint16_t mod) {
  // Only Shift and Ctrl are carried; Alt is not part of the shift state.
  return ((mod & KMOD_SHIFT) ? ssShift : 0) | ((mod & KMOD_CTRL) ? ssCtrl : 0);
}

}  // namespace

void TranslateSdlEvent(const SDL_Event& ev, std::vector<TInputEvent>& out) {
  TInputEvent e;
  // Expose is the starting type, so the window-event branch can push e unchanged as a repaint.
  e.Type = TInputEvent::Expose;
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      e.Key = VirtualKeyFromSdl(ev.key.keysym.sym);
      // Keys the game has no code for produce no event, neither down nor up.
      if (!e.Key) return;
      e.Type = ev.type == SDL_KEYDOWN ? TInputEvent::KeyDown : TInputEvent::KeyUp;
      e.Shift = ShiftStateOf(ev.key.keysym.mod);
      e.Repeat = ev.key.repeat != 0;
      out.push_back(e);  // held keys repeat their key-down, as the window system does
      return;
    case SDL_TEXTINPUT:
      e.Type = TInputEvent::Text;
      e.Utf8 = ev.text.text;
      out.push_back(e);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool inPicture;
      if (!ToGamePixels(ev.button.windowID, ev.button.x, ev.button.y, e.X, e.Y, inPicture))
        return;
      // A press in a black bar hits nothing; a release there still ends a drag.
      if (ev.type == SDL_MOUSEBUTTONDOWN && !inPicture) return;
      e.Type = ev.type == SDL_MOUSEBUTTONDOWN ? TInputEvent::MouseDown : TInputEvent::MouseUp;
      e.Button = ButtonOf(ev.button.button);
      // Button events carry no modifiers of their own, so the keyboard state at this moment is
      // read.
      e.Shift = ShiftStateOf(SDL_GetModState());
      out.push_back(e);
      return;
    }
    case SDL_MOUSEMOTION: {
      bool inPicture;
      if (!ToGamePixels(ev.motion.windowID, ev.motion.x, ev.motion.y, e.X, e.Y, inPicture))
        return;
      // Motion is passed on even over a black bar, with the coordinates clamped, so a drag keeps
      // following the mouse.
      e.Type = TInputEvent::MouseMove;
      out.push_back(e);
      return;
    }
    case SDL_QUIT:
      e.Type = TInputEvent::CloseRequest;
      out.push_back(e);
      return;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
        e.Type = TInputEvent::CloseRequest;
        out.push_back(e);
      } else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 ev.window.event == SDL_WINDOWEVENT_RESTORED) {
        out.push_back(e);  // Expose: paint again
      }
      return;
    default:
      TranslateGamepadEvent(ev, out);  // a gamepad's presses are keys
      return;
  }
}
