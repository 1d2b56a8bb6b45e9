// Gamepads, through SDL's virtual joystick: which key events a pad's buttons and stick
// make, that a pad pulled out lets go of its keys, and that a race steered by the pad
// runs exactly as one steered by the arrow keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/application.h"
#include "platform/gamepad.h"
#include "platform/sdl_input.h"
#include "race/boat_physics.h"
#include "race/race_state.h"
#include "screens/form7.h"
#include "core/game_state.h"

namespace {

// A virtual pad with every button and axis of a game controller.
struct TVirtualPad {
  int Index = -1;
  SDL_Joystick* Joystick = nullptr;
  void Attach() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    Index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(Index, 0) << SDL_GetError();
    Joystick = SDL_JoystickOpen(Index);
    ASSERT_NE(Joystick, nullptr) << SDL_GetError();
  }
  void Detach() {
    SDL_JoystickClose(Joystick);
    SDL_JoystickDetachVirtual(Index);
    Joystick = nullptr;
  }
  void Button(int button, bool down) { SDL_JoystickSetVirtualButton(Joystick, button, down); }
  void Axis(int axis, int value) { SDL_JoystickSetVirtualAxis(Joystick, axis, (Sint16)value); }
};

// The key events of everything SDL has queued, as "down 37" / "up 37".
std::string DrainKeys() {
  std::vector<TInputEvent> events;
  SDL_Event ev;
  SDL_PumpEvents();
  while (SDL_PollEvent(&ev)) TranslateSdlEvent(ev, events);
  std::string keys;
  for (const TInputEvent& e : events) {
    if (e.Type != TInputEvent::KeyDown && e.Type != TInputEvent::KeyUp) continue;
    if (!keys.empty()) keys += ", ";
    keys += (e.Type == TInputEvent::KeyDown ? "down " : "up ") + std::to_string(e.Key);
  }
  return keys;
}

struct TPadStep {
  enum { Press, Release, Axis } Act;
  int What;   // button or axis
  int Value;  // axis value
  const char* Keys;
};

}  // namespace

TEST(Gamepad, ButtonsAndStickMakeArrowAndEscapeKeys) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  OpenGamepads();
  TVirtualPad pad;
  pad.Attach();
  DrainKeys();  // the pad arrives and is opened: no key
  const TPadStep steps[] = {
      {TPadStep::Press, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, "down 37"},
      {TPadStep::Release, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, "up 37"},
      {TPadStep::Press, SDL_CONTROLLER_BUTTON_DPAD_UP, 0, "down 38"},
      {TPadStep::Press, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, "down 39"},
      {TPadStep::Release, SDL_CONTROLLER_BUTTON_DPAD_UP, 0, "up 38"},
      {TPadStep::Release, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, "up 39"},
      {TPadStep::Press, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, "down 40"},
      {TPadStep::Release, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, "up 40"},
      // The stick: pressed past its press travel, let go only under its release travel.
      {TPadStep::Axis, SDL_CONTROLLER_AXIS_LEFTX, -StickPressTravel + 100, ""},
      {TPadStep::Axis, SDL_CONTROLLER_AXIS_LEFTX, -20000, "down 37"},
      {TPadStep::Axis, SDL_CONTROLLER_AXIS_LEFTX, -14000, ""},
      {TPadStep::Axis, SDL_CONTROLLER_AXIS_LEFTX, -11000, "up 37"},
      {TPadStep::Axis, SDL_CONTROLLER_AXIS_LEFTX, 32767, "down 39"},
      {TPadStep::Axis, SDL_CONTROLLER_AXIS_LEFTX, -32768, "up 39, down 37"},
      {TPadStep::Axis, SDL_CONTROLLER_AXIS_LEFTX, 0, "up 37"},
      {TPadStep::Axis, SDL_CONTROLLER_AXIS_LEFTY, -30000, "down 38"},
      {TPadStep::Axis, SDL_CONTROLLER_AXIS_LEFTY, 30000, "up 38, down 40"},
      {TPadStep::Axis, SDL_CONTROLLER_AXIS_LEFTY, 0, "up 40"},
      // The right stick and triggers are not the arrows.
      {TPadStep::Axis, SDL_CONTROLLER_AXIS_RIGHTX, -30000, ""},
      {TPadStep::Axis, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000, ""},
      // D-pad and stick on the same arrow: one key, held until both let go.
      {TPadStep::Press, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, "down 37"},
      {TPadStep::Axis, SDL_CONTROLLER_AXIS_LEFTX, -30000, ""},
      {TPadStep::Release, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, ""},
      {TPadStep::Axis, SDL_CONTROLLER_AXIS_LEFTX, 0, "up 37"},
      // Start and B are Escape; other buttons are nothing.
      {TPadStep::Press, SDL_CONTROLLER_BUTTON_START, 0, "down 27"},
      {TPadStep::Release, SDL_CONTROLLER_BUTTON_START, 0, "up 27"},
      {TPadStep::Press, SDL_CONTROLLER_BUTTON_B, 0, "down 27"},
      {TPadStep::Release, SDL_CONTROLLER_BUTTON_B, 0, "up 27"},
      {TPadStep::Press, SDL_CONTROLLER_BUTTON_A, 0, ""},
      {TPadStep::Release, SDL_CONTROLLER_BUTTON_A, 0, ""},
  };
  int n = 0;
  for (const TPadStep& s : steps) {
    SCOPED_TRACE("step " + std::to_string(n++));
    if (s.Act == TPadStep::Axis)
      pad.Axis(s.What, s.Value);
    else
      pad.Button(s.What, s.Act == TPadStep::Press);
    EXPECT_EQ(DrainKeys(), s.Keys);
  }

  // Pulled out while holding right: the key is let go. Plugged in again: it works.
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(DrainKeys(), "down 39");
  pad.Detach();
  EXPECT_EQ(DrainKeys(), "up 39");
  pad.Attach();
  EXPECT_EQ(DrainKeys(), "");
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_EQ(DrainKeys(), "down 40");
  pad.Detach();
  EXPECT_EQ(DrainKeys(), "up 40");
}

// A race position after `ticks` substeps from the same start, steered by whatever the
// scene form was told through message processing.
struct TBoatAfter {
  double X, Z, Heading, Speed;
};

static TBoatAfter RunFromStart(int ticks) {
  BoatX = 640;
  BoatZ = -640;
  BoatHeading = 0;
  BoatSpeed = 0;
  BoatSwing = 0;
  for (int i = 0; i < ticks; i++) PhysicsSubstep();
  return {BoatX, BoatZ, BoatHeading, BoatSpeed};
}

static void Settle() {
  for (int i = 0; i < 3; i++) Application.ProcessMessages();
}

TEST(Gamepad, SteersTheBoatAsTheArrowKeysDo) {
  Application.Initialize();
  ScreenState = StateRace;
  TickCount = KeysLiveAfterTick + 1;  // the start phase is over
  Form7 = new TForm7();
  Form7->Show();

  // The arrow keys: Up and Left held for a while, then let go.
  Application.PostKeyDown(38);
  Application.PostKeyDown(37);
  Settle();
  double keyThrottle = Throttle, keySteering = Steering;
  TBoatAfter byKeys = RunFromStart(200);
  Application.PostKeyUp(37);
  Application.PostKeyUp(38);
  Settle();
  ASSERT_EQ(Steering, 0);
  ASSERT_EQ(Throttle, 0);

  // The pad: stick up (throttle) and d-pad left.
  TVirtualPad pad;
  pad.Attach();
  Settle();
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Settle();
  EXPECT_EQ(Throttle, keyThrottle);
  EXPECT_EQ(Steering, keySteering);
  EXPECT_NE(Steering, 0);
  TBoatAfter byPad = RunFromStart(200);
  EXPECT_EQ(byPad.X, byKeys.X);
  EXPECT_EQ(byPad.Z, byKeys.Z);
  EXPECT_EQ(byPad.Heading, byKeys.Heading);
  EXPECT_EQ(byPad.Speed, byKeys.Speed);
  EXPECT_NE(byPad.Heading, 0);  // it did turn

  // Letting go stops steering as the keys' release does; the keyboard still works.
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Settle();
  EXPECT_EQ(Steering, 0);
  EXPECT_EQ(Throttle, 0);
  Application.PostKeyDown(39);
  Settle();
  EXPECT_EQ(Steering, -keySteering);

  // Start gives up the race as Escape does.
  LeaveLoop = false;
  pad.Button(SDL_CONTROLLER_BUTTON_START, true);
  Settle();
  EXPECT_TRUE(LeaveLoop);
  pad.Detach();
}
