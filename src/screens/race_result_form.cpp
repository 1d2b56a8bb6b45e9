/*
 * Shows the result of a finished race and updates the level's best-times list. On show it works
 * out the race time from the tick counter, captions the result sentence and unlocks the next level
 * when the target is beaten. It then reads the level's list into the shared ListTimes/ListNames
 * arrays and the two label columns. When the time would enter the list, the name field appears;
 * Enter merges the time into NewTimes/NewNames, redraws the columns and saves through
 * SaveRunBestTimes. FormShow must run before Edit1KeyPress, because the merge reads the arrays and
 * RaceSeconds it fills. Escape or a click in ResultBackRect returns to the menu.
 */
#include "screens/race_result_form.h"

#include "audio/sound.h"
#include "core/codepage.h"
#include "platform/cursor.h"
#include "race/level_file.h"
#include "race/race_state.h"
#include "screens/handler_errors.h"
#include "screens/level_map.h"
#include "screens/level_map_rules.h"
#include "screens/run_replay.h"
#include "screens/menu.h"
#include "screens/screen_layout.h"
#include "core/game_state.h"

TForm6* Form6 = nullptr;

int RaceTicks = 0;
double RaceSeconds = 0.0;
// Whole seconds per slot, with 0 standing for an empty slot.
int ListTimes[ListSlots] = {};
std::string ListNames[ListSlots];
// One slot longer than the list, because the merge inserts the new time and shifts every old entry
// down, writing up to ListSlots + 1 entries.
int NewTimes[ListSlots + 1] = {};
std::string NewNames[ListSlots + 1];

namespace {
constexpr uint32_t ResultTextColor = 0xFF0000;

TLabel* AddResultLabel(TForm6* form, int left, int top, int height, bool bold) {
  TLabel* label = form->Add<TLabel>();
  label->Left = left;
  label->Top = top;
  label->Font.Height = height;
  label->Font.Bold = bold;
  label->Font.Color = ResultTextColor;
  label->Transparent = true;
  return label;
}

void ShowColumns(TForm6* form, const std::string& times, const std::string& names) {
  form->Label3->SetCaption(times);
  form->Label4->SetCaption(Cp1252ToUtf8(names));
}

}  // namespace

TForm6::TForm6() {
  Color = 0x808000;
  KeyPreview = true;
  Image1 = Add<TImage>();
  Image1->OnMouseDown = [this](TMouseButton b, int x, int y) { Image1MouseDown(b, x, y); };
  Label1 = AddResultLabel(this, 136, 144, 19, true);
  Label2 = AddResultLabel(this, 168, 216, 11, false);
  Label2->SetCaption("Enter your name");
  Label2->Visible = false;
  Edit1 = Add<TEdit>();
  Edit1->SetBounds(256, 208, 137, 21);
  Edit1->Visible = false;
  Edit1->OnKeyPress = [this](char& key) { Edit1KeyPress(key); };
  Label3 = AddResultLabel(this, 416, 208, 11, false);
  Label3->Visible = false;
  Label4 = AddResultLabel(this, 512, 208, 11, false);
  Label4->Visible = false;
}

void TForm6::FormShow() {
  Label3->Visible = false;
  Edit1->Visible = false;
  Label4->Visible = false;
  Label2->Visible = false;
  Edit1->Cursor = Image1->Cursor = Label2->Cursor = Label3->Cursor = Label4->Cursor = crGame;

  RaceTicks = TickCount - StartTicks;
  RaceSeconds = RaceSecondsOf(RaceTicks);
  bool beaten = BeatsTarget(FinishCounter, RaceSeconds, TargetTime);
  Label1->SetCaption(ResultSentence(RaceTicks, beaten));
  if (beaten) {
    // The ordinal is advanced first so that FindLevelFile looks up the following level; an error
    // from UnlockLevel shows in a box and does not stop the rest of the show.
    LevelOrdinal++;
    int next = FindLevelFile(LevelOrdinal);
    if (next == 0) LevelOrdinal--;  // the raced level was the last one
    else RunShowingErrors([&] { UnlockLevel(next); });
  }

  // Cleared before the read so that a short list or a failed read leaves zeros, which the rules
  // treat as empty slots.
  for (int k = 0; k < ListSlots; k++) {
    ListTimes[k] = 0;
    ListNames[k].clear();
  }
  Label3->SetCaption("");
  Label4->SetCaption("");
  std::vector<BestTimeEntry> entries;
  // On a failed read the error box is shown and the screen stays without columns or name entry.
  if (!RunShowingErrors([&] { entries = ReadLevelBestTimes("data/" + CurrentLevelFile); })) return;
  std::string times, names;
  for (size_t k = 0; k < entries.size() && k < (size_t)ListSlots; k++) {
    ListTimes[k] = entries[k].Seconds;
    ListNames[k] = entries[k].PlayerName;
    AppendBestTimeLine(entries[k].Seconds, entries[k].PlayerName, times, names);
  }
  ShowColumns(this, times, names);

  // The columns become visible here only when FinishCounter is zero; otherwise they stay hidden
  // until a name is entered.
  if (FinishCounter == 0) {
    Label3->Visible = true;
    Label4->Visible = true;
    Label1->Visible = true;
  }
  if (OffersNameEntry(FinishCounter, ListTimes, RaceSeconds)) {
    Label2->Visible = true;
    Edit1->Visible = true;
    SetFocus(Edit1);
  }
}

void TForm6::Edit1KeyPress(char& key) {
  // Every key but Enter goes on to the field after filtering; setting key to 0 swallows it.
  if (key != '\r') {
    // Refuse what the level file cannot store; Backspace passes.
    if (key != '\b' && !StorableNameByte((unsigned char)key)) key = 0;
    return;
  }
  key = 0;
  // Enter on a hidden field is swallowed and ignored, so a second Enter after the save does
  // nothing.
  if (!Edit1->Visible) return;
  PlayEffect(EventChannel, ClickSample);
  Edit1->Visible = false;
  Label2->Visible = false;
  Label3->Visible = true;
  Label4->Visible = true;
  Label3->SetCaption("");
  Label4->SetCaption("");

  MergeBestTime(ListTimes, ListNames, RaceSeconds, StorableName(Edit1->Text), NewTimes, NewNames);
  std::string times, names;
  std::vector<BestTimeEntry> entries;
  for (int k = 0; k < ListSlots; k++) {
    // Empty slots are neither shown nor written, and the loop stops at ListSlots, so the entry
    // pushed past the end by the merge is dropped.
    if (NewTimes[k] == 0) continue;
    AppendBestTimeLine(NewTimes[k], NewNames[k], times, names);
    entries.push_back({NewTimes[k], NewNames[k]});
  }
  ShowColumns(this, times, names);
  // The new time heads the list when the old list was empty or its first time was slower, e.g. old
  // first 95, race 93.4 gives true.
  bool first = ListTimes[0] == 0 || RaceSeconds < ListTimes[0];
  // "Highscore" only once the time is stored; a failed save shows its box instead.
  if (RunShowingErrors([&] { SaveRunBestTimes("data/" + CurrentLevelFile, entries, first); }))
    Label1->SetCaption("Highscore");
}

void TForm6::FormKeyDown(int& key) {
  if (key != VK_ESCAPE) return;
  key = 0;
  ReturnToMenu(*this, false);
}

void TForm6::Image1MouseDown(TMouseButton, int x, int y) {
  // Only a click inside the rectangle, borders included, leaves.
  if (!InRange(x, ResultBackRect.Left, ResultBackRect.Right) ||
      !InRange(y, ResultBackRect.Top, ResultBackRect.Bottom))
    return;
  ReturnToMenu(*this, true, false);
}
