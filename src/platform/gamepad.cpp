#include "platform/gamepad.h"

#include <map>

#include <SDL.h>

namespace {

enum TDirection { Left, Up, Right, Down, DirectionCount };
const int ArrowKeys[DirectionCount] = {37, 38, 39, 40};  // virtual-key codes
const int EscapeKey = 27;
// What holds a direction down on one pad: its d-pad button, its stick, or both.
const unsigned FromPad = 1, FromStick = 2;

struct TPad {
  SDL_GameController* Controller = nullptr;
  unsigned Held[DirectionCount] = {};
};

std::map<SDL_JoystickID, TPad> Pads;

bool DirectionHeld(TDirection d) {
  for (const auto& [id, pad] : Pads)
    if (pad.Held[d]) return true;
  return false;
}

void PushKey(std::vector<TInputEvent>& out, TInputEvent::Kind type, int key) {
  TInputEvent e;
  e.Type = type;
  e.Key = key;
  out.push_back(e);
}

// Sets or clears one source of a direction; a key event only when the direction as a
// whole (all pads, all sources) goes down or up.
void SetHeld(TPad& pad, TDirection d, unsigned source, bool on, std::vector<TInputEvent>& out) {
  bool before = DirectionHeld(d);
  pad.Held[d] = on ? pad.Held[d] | source : pad.Held[d] & ~source;
  bool after = DirectionHeld(d);
  if (after != before) PushKey(out, after ? TInputEvent::KeyDown : TInputEvent::KeyUp, ArrowKeys[d]);
}

// One stick axis: negative travel is `low` (left, up), positive `high` (right, down).
void StickAxis(TPad& pad, int value, TDirection low, TDirection high, std::vector<TInputEvent>& out) {
  // Releases first, so a stick flicked across lets go of one arrow before the other.
  for (TDirection d : {low, high}) {
    int travel = d == low ? -value : value;
    if ((pad.Held[d] & FromStick) && travel < StickReleaseTravel) SetHeld(pad, d, FromStick, false, out);
  }
  for (TDirection d : {low, high}) {
    int travel = d == low ? -value : value;
    if (!(pad.Held[d] & FromStick) && travel >= StickPressTravel) SetHeld(pad, d, FromStick, true, out);
  }
}

bool DpadDirection(int button, TDirection& d) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: d = Left; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: d = Up; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: d = Right; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: d = Down; return true;
    default: return false;
  }
}

}  // namespace

void OpenGamepads() {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // no pads, no subsystem: the keyboard stays
}

bool TranslateGamepadEvent(const SDL_Event& ev, std::vector<TInputEvent>& out) {
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* controller = SDL_GameControllerOpen(ev.cdevice.which);
      if (!controller) return true;
      SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      if (Pads.count(id)) {
        SDL_GameControllerClose(controller);  // already open: SDL took a reference more
        return true;
      }
      Pads[id].Controller = controller;
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto pad = Pads.find(ev.cdevice.which);
      if (pad == Pads.end()) return true;
      for (int d = 0; d < DirectionCount; d++)
        SetHeld(pad->second, (TDirection)d, FromPad | FromStick, false, out);
      SDL_GameControllerClose(pad->second.Controller);
      Pads.erase(pad);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto pad = Pads.find(ev.cbutton.which);
      if (pad == Pads.end()) return true;
      bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
      TDirection d;
      if (DpadDirection(ev.cbutton.button, d)) {
        SetHeld(pad->second, d, FromPad, down, out);
      } else if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_START ||
                 ev.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
        PushKey(out, down ? TInputEvent::KeyDown : TInputEvent::KeyUp, EscapeKey);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto pad = Pads.find(ev.caxis.which);
      if (pad == Pads.end()) return true;
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        StickAxis(pad->second, ev.caxis.value, Left, Right, out);
      else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        StickAxis(pad->second, ev.caxis.value, Up, Down, out);
      return true;
    }
    default:
      return false;
  }
}
