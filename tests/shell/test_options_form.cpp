// The options screen without a window: the controls it sets up from a table of
// configuration files, the settings that take effect at once, and what the back area and
// Escape do to the file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "audio/sound.h"
#include "platform/message_box.h"
#include "core/atomic_file.h"
#include "core/config.h"
#include "screens/options_form.h"
#include "core/game_state.h"
#include "temp_dir.h"

namespace {

std::string Config(const std::string& detail, const std::string& particles,
                   const std::string& music, const std::string& effects,
                   const std::string& musicOff, const char* end = "\r\n") {
  std::string e = end;
  return ConfigHeader + e + detail + e + particles + e + music + e + effects + e + musicOff + e;
}

// The globals as menu resource loading leaves them: the raw numbers of the file.
void LoadSettingsAsTheMenuDoes(int music, int effects, bool musicOn) {
  // Tests set these globals before Open, so any change the screen makes to them when it shows can
  // be told apart from the raw values loaded from the file.
  MusicVolume = music;
  EffectsVolume = effects;
  MusicOn = musicOn;
}

// Each test gets its own temporary directory, and TearDown clears the message box hook and sets
// AtomicWriteFailAfterBytes back to -1, so a failed save injected by one test does not carry over
// into the next.
class OptionsScreen : public ::testing::Test {
 protected:
  TempDir dir;
  void TearDown() override {
    MessageBoxHook = nullptr;
    AtomicWriteFailAfterBytes = -1;
  }
  // The screen as the menu shows it.
  std::unique_ptr<TForm2> Open(const std::string& file) {
    // The file is written before TForm2 is built because the form reads it only at creation (see
    // the Escape test). ScreenState and LeaveLoop are set as the menu leaves them, so tests can
    // see the back area and Escape change them.
    WriteBytes(ConfigFileName, file);
    auto form = std::make_unique<TForm2>();
    ScreenState = StateOptions;
    LeaveLoop = false;
    form->Show();
    return form;
  }
};

}  // namespace

TEST_F(OptionsScreen, DetailLineChecksItsRadioButtonAndSetsTheParticleSlider) {
  struct Case {
    std::string line;
    int checked;  // 1..3
    bool particlesEnabled;
  };
  // Only an exact "1", "2" or "3" checks its own radio button. Anything else ("0", empty, "2 "
  // with a blank, "12", "x") checks the first button but leaves the particle slider enabled. Only
  // an exact "1" disables the slider.
  const std::vector<Case> cases = {
      {"1", 1, false}, {"2", 2, true},  {"3", 3, true},  {"0", 1, true},
      {"", 1, true},   {"2 ", 1, true}, {"12", 1, true}, {"x", 1, true},
  };
  for (const Case& c : cases) {
    auto form = Open(Config(c.line, "100", "100", "100", "0"));
    TRadioButton* radios[] = {form->RadioButton1, form->RadioButton2, form->RadioButton3};
    for (int i = 0; i < 3; i++)
      EXPECT_EQ(radios[i]->Checked(), i + 1 == c.checked) << "line '" << c.line << "'";
    EXPECT_EQ(form->TrackBar3->Enabled(), c.particlesEnabled) << "line '" << c.line << "'";
  }
}

TEST_F(OptionsScreen, NumbersAreClampedToTheSlidersAndClampedVolumesTakeEffect) {
  struct Case {
    std::string particles, music, effects;
    int particlesShown, musicShown, effectsShown;
  };
  // Particles are clamped into 0..300 and both volumes into 0..255. For example, "301" shows 300,
  // "256" shows 255 and "-20" shows 0.
  const std::vector<Case> cases = {
      {"100", "100", "100", 100, 100, 100},
      {"0", "0", "0", 0, 0, 0},
      {"300", "255", "255", 300, 255, 255},
      {"301", "256", "256", 300, 255, 255},
      {"99999", "1000", "700", 300, 255, 255},
      {"-1", "-20", "-3", 0, 0, 0},
      {"42", "170", "20", 42, 170, 20},
  };
  for (const Case& c : cases) {
    // The globals are loaded with the raw numbers (for example 1000), so the checks on MusicVolume
    // and EffectsVolume show that showing the screen writes the clamped value (255) back into
    // them.
    LoadSettingsAsTheMenuDoes(std::stoi(c.music), std::stoi(c.effects), true);
    auto form = Open(Config("3", c.particles, c.music, c.effects, "0"));
    EXPECT_EQ(form->TrackBar3->Position(), c.particlesShown) << c.particles;
    EXPECT_EQ(form->TrackBar1->Position(), c.musicShown) << c.music;
    EXPECT_EQ(form->TrackBar2->Position(), c.effectsShown) << c.effects;
    EXPECT_EQ(MusicVolume, c.musicShown) << c.music;
    EXPECT_EQ(EffectsVolume, c.effectsShown) << c.effects;
  }
}

TEST_F(OptionsScreen, MusicOffIsCheckedOnlyForALineOfOne) {
  struct Case {
    std::string line;
    bool checked;
    bool musicOnAfter;  // the menu set MusicOn from line 6 == "0"
  };
  // The box is checked only for an exact "1". musicOnAfter follows the menu's rule that MusicOn is
  // true only for an exact "0", so "2", empty and "1 " leave the box clear and the music off.
  const std::vector<Case> cases = {
      {"1", true, false}, {"0", false, true}, {"2", false, false}, {"", false, false},
      {"1 ", false, false},
  };
  for (const Case& c : cases) {
    LoadSettingsAsTheMenuDoes(100, 100, c.line == "0");
    auto form = Open(Config("2", "100", "100", "100", c.line));
    EXPECT_EQ(form->CheckBox1->Checked(), c.checked) << "line '" << c.line << "'";
    EXPECT_EQ(MusicOn, c.musicOnAfter) << "line '" << c.line << "'";
  }
}

TEST_F(OptionsScreen, AFileThatCannotBeReadNamesTheProblem) {
  // "many" on the particles line is not a number, so building the form must throw, and the message
  // must name the configuration file.
  WriteBytes(ConfigFileName, Config("2", "many", "100", "100", "0"));
  try {
    TForm2 form;
    FAIL() << "expected an error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("vontel.cfg"), std::string::npos) << e.what();
  }
}

TEST_F(OptionsScreen, ControlsPutSettingsIntoEffectAtOnce) {
  LoadSettingsAsTheMenuDoes(100, 100, true);
  auto form = Open(Config("2", "100", "100", "100", "0"));
  // The slider and checkbox handlers write the globals at once. Checking the music-off box makes
  // MusicOn false, and clearing it makes MusicOn true again.
  form->TrackBar1->SetPosition(230);
  form->TrackBar2->SetPosition(12);
  EXPECT_EQ(MusicVolume, 230);
  EXPECT_EQ(EffectsVolume, 12);
  form->CheckBox1->SetChecked(true);
  EXPECT_FALSE(MusicOn);
  form->CheckBox1->SetChecked(false);
  EXPECT_TRUE(MusicOn);
  form->RadioButton1->SetChecked(true);
  EXPECT_FALSE(form->TrackBar3->Enabled());
  form->RadioButton3->SetChecked(true);
  EXPECT_TRUE(form->TrackBar3->Enabled());
}

TEST_F(OptionsScreen, BackAreaSavesEvenUnchangedAndCountsItsBorder) {
  struct Point {
    int x, y;
    bool inside;
  };
  // The back area is x 50..200 and y 500..600, and its edges count as inside. One pixel past any
  // edge is outside. The right button is used here and the left elsewhere, so either button works.
  const std::vector<Point> points = {
      {50, 500, true},  {200, 600, true}, {50, 600, true},   {200, 500, true},
      {125, 550, true}, {49, 550, false}, {201, 550, false}, {125, 499, false},
      {125, 601, false}, {600, 300, false},
  };
  // LF line ends: a save is told apart from the untouched file by its CR LF ends.
  const std::string file = Config("3", "150", "60", "70", "1", "\n");
  // A click inside saves even an unchanged file, rewriting its LF ends as CR LF, and returns to
  // the menu. Outside, the file, the state and the visibility stay as they were.
  for (const Point& p : points) {
    auto form = Open(file);
    form->FormMouseDown(TMouseButton::Right, p.x, p.y);
    if (p.inside) {
      EXPECT_EQ(ReadBytes(ConfigFileName), Config("3", "150", "60", "70", "1"))
          << p.x << "," << p.y;
      EXPECT_EQ(ScreenState, StateMenu);
      EXPECT_TRUE(LeaveLoop);
      EXPECT_FALSE(form->Visible());
    } else {
      EXPECT_EQ(ReadBytes(ConfigFileName), file) << p.x << "," << p.y;
      EXPECT_EQ(ScreenState, StateOptions);
      EXPECT_FALSE(LeaveLoop);
      EXPECT_TRUE(form->Visible());
    }
  }
}

TEST_F(OptionsScreen, BackAreaStoresWhatTheControlsShow) {
  struct Case {
    int radio;
    int particles, music, effects;
    bool musicOff;
    std::string saved;
  };
  const std::vector<Case> cases = {
      {1, 250, 0, 255, true, Config("1", "250", "0", "255", "1")},
      {2, 0, 17, 3, false, Config("2", "0", "17", "3", "0")},
      {3, 300, 255, 0, true, Config("3", "300", "255", "0", "1")},
  };
  for (const Case& c : cases) {
    // Detail "0" falls back to the first radio button, but as the detail test shows the particle
    // slider stays enabled. Checking RadioButton3 keeps it enabled while it takes the case's
    // value. In the radio-1 case, 250 is still saved after the low detail disables the slider.
    auto form = Open(Config("0", "100", "100", "100", "0"));
    // The particle slider takes its value before the low detail locks it.
    form->RadioButton3->SetChecked(true);
    form->TrackBar3->SetPosition(c.particles);
    TRadioButton* radios[] = {form->RadioButton1, form->RadioButton2, form->RadioButton3};
    radios[c.radio - 1]->SetChecked(true);
    form->TrackBar1->SetPosition(c.music);
    form->TrackBar2->SetPosition(c.effects);
    form->CheckBox1->SetChecked(c.musicOff);
    form->FormMouseDown(TMouseButton::Left, 100, 550);
    EXPECT_EQ(ReadBytes(ConfigFileName), c.saved) << "radio " << c.radio;
  }
}

TEST_F(OptionsScreen, OutOfRangeNumbersAreStoredClamped) {
  // Out-of-range numbers are saved clamped even when no control was touched: 1000 becomes 300, 256
  // becomes 255 and -9 becomes 0.
  auto form = Open(Config("2", "1000", "256", "-9", "0"));
  form->FormMouseDown(TMouseButton::Left, 60, 590);
  EXPECT_EQ(ReadBytes(ConfigFileName), Config("2", "300", "255", "0", "0"));
}

TEST_F(OptionsScreen, EscapeKeepsTheNewVolumesForTheRunAndTheOldFile) {
  LoadSettingsAsTheMenuDoes(100, 100, true);
  const std::string file = Config("2", "100", "100", "100", "0");
  auto form = Open(file);
  form->TrackBar1->SetPosition(200);
  form->TrackBar2->SetPosition(50);
  form->CheckBox1->SetChecked(true);
  form->RadioButton3->SetChecked(true);
  form->TrackBar3->SetPosition(250);
  // FormKeyDown takes the key by reference and sets it to 0 when it handles Escape.
  int key = VK_ESCAPE;
  form->FormKeyDown(key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(ScreenState, StateMenu);
  EXPECT_TRUE(LeaveLoop);
  EXPECT_FALSE(form->Visible());
  // Escape does not save, yet the volume and music-off changes already applied stay in the globals
  // for the rest of the run.
  EXPECT_EQ(ReadBytes(ConfigFileName), file);
  EXPECT_EQ(MusicVolume, 200);
  EXPECT_EQ(EffectsVolume, 50);
  EXPECT_FALSE(MusicOn);
  // The next visit shows the changed controls; the file is read only at creation.
  ScreenState = StateOptions;
  form->Show();
  EXPECT_TRUE(form->RadioButton3->Checked());
  EXPECT_EQ(form->TrackBar3->Position(), 250);
}

TEST_F(OptionsScreen, OtherKeysDoNotLeave) {
  auto form = Open(Config("2", "100", "100", "100", "0"));
  // Only Escape leaves the screen; Return, the arrow keys and letters keep it open.
  for (int k : {VK_RETURN, VK_LEFT, VK_UP, (int)'A'}) {
    int key = k;
    form->FormKeyDown(key);
    EXPECT_EQ(ScreenState, StateOptions) << k;
    EXPECT_TRUE(form->Visible()) << k;
  }
}

TEST_F(OptionsScreen, AFailedSaveIsReportedAndKeepsTheOldFile) {
  const std::string file = Config("2", "100", "100", "100", "0");
  auto form = Open(file);
  std::vector<std::string> boxes;
  // The hook collects the message box text instead of showing a window and answers Ok.
  MessageBoxHook = [&](const std::string& text, const std::string&, MsgButtons) {
    boxes.push_back(text);
    return MsgResult::Ok;
  };
  form->TrackBar1->SetPosition(9);
  // The save fails after 20 bytes. The old file must stay whole and one box must name the file,
  // yet the screen still goes back to the menu.
  AtomicWriteFailAfterBytes = 20;
  form->FormMouseDown(TMouseButton::Left, 100, 550);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("vontel.cfg"), std::string::npos) << boxes[0];
  EXPECT_EQ(ReadBytes(ConfigFileName), file);
  EXPECT_EQ(ScreenState, StateMenu);
}
