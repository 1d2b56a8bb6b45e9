// How the controls look, composed on a black options-like form and a grey dialog.
#include "gl_fixture.h"
#include "platform/forms/forms.h"

namespace {

// Scans the w x h rectangle from x0,y0 and returns true at the first pixel whose bytes 0, 1 and 2
// each lie within tolerance of the red, green and blue bytes of rgb. A tolerance of 0 needs an
// exact match, and an empty rectangle gives false.
bool AnyPixelNear(const TBitmap& b, int x0, int y0, int w, int h, uint32_t rgb, int tolerance) {
  for (int y = y0; y < y0 + h; y++)
    for (int x = x0; x < x0 + w; x++) {
      const uint8_t* p = b.PixelAt(x, y);
      if (std::abs(p[0] - (int)(rgb >> 16)) <= tolerance &&
          std::abs(p[1] - (int)((rgb >> 8) & 0xFF)) <= tolerance &&
          std::abs(p[2] - (int)(rgb & 0xFF)) <= tolerance)
        return true;
    }
  return false;
}

}  // namespace

TEST_F(GameWindowTest, ControlsDrawTheirFacesCaptionsAndValues) {
  TForm form;
  form.Color = 0x000000;
  form.Show();
  TGroupBox* options = form.Add<TGroupBox>();
  options->SetBounds(500, 180, 257, 385);
  options->Caption = " Options ";
  options->Color = 0x000000;
  options->Font.Color = 0xFFFFFF;
  options->Font.Bold = true;
  TRadioButton* low = form.Add<TRadioButton>(options);
  low->SetBounds(16, 24, 200, 17);
  low->Caption = "Low Res (no smoke)";
  low->SetChecked(true);
  TTrackBar* music = form.Add<TTrackBar>(options);
  music->SetBounds(64, 64, 153, 25);
  music->SetRange(0, 255);
  music->SetPosition(255);
  TCheckBox* off = form.Add<TCheckBox>(options);
  off->SetBounds(16, 112, 120, 17);
  off->Caption = "Music off";
  off->SetChecked(true);
  TButton* button = form.Add<TButton>();
  button->SetBounds(112, 112, 113, 25);
  button->Caption = "Cancel";
  TEdit* edit = form.Add<TEdit>();
  edit->SetBounds(256, 208, 137, 21);
  edit->Text = "Anna";
  TLabel* red = form.Add<TLabel>();
  red->Left = 30;
  red->Top = 256;
  red->Font.Height = 16;
  red->Font.Bold = true;
  red->Font.Color = 0xFF0000;
  red->SetCaption("Level not availible. First play this!");
  TPanel* panel = form.Add<TPanel>();
  panel->SetBounds(30, 320, 200, 60);
  panel->Color = 0x000040;
  TLabel* scrolled = form.Add<TLabel>(panel);
  scrolled->Top = 40;
  scrolled->Alignment = TLabel::AlignCenter;
  scrolled->Font.Color = 0xFFFFFF;
  scrolled->SetCaption("Vontel\n\r \n\rCode \n\r*********");

  form.Update();
  TBitmap screen;
  ReadScreenPixels(screen);
  SavePicture(screen, "controls");

  // Button face and its caption.
  EXPECT_EQ(PixelRgb(screen, 112 + 10, 112 + 5), 0xD4D0C8u);
  // Tolerance 40 lets the caption's smoothed edges count; one dark pixel anywhere on the 113 x 25
  // button is enough.
  EXPECT_TRUE(AnyPixelNear(screen, 112, 112, 113, 25, 0x000000, 40));
  // White bold group caption over the frame line.
  EXPECT_TRUE(AnyPixelNear(screen, 508, 180, 60, 14, 0xFFFFFF, 30));
  // The track bar's thumb stands at the right end for the maximum.
  int thumb = 500 + 64 + music->ThumbCenter();
  // ThumbCenter is relative to the bar, so the group's left 500 and the bar's left 64 are added;
  // row 180 + 64 + 10 falls inside the 25-high bar.
  EXPECT_EQ(PixelRgb(screen, thumb, 180 + 64 + 10), 0xD4D0C8u);
  // At position 255, the range maximum, the thumb stands within 16 pixels of the bar's right end
  // at 717 (500 + 64 + 153).
  EXPECT_GT(thumb, 500 + 64 + 153 - 16);
  // Edit box: white field with dark text.
  EXPECT_EQ(PixelRgb(screen, 256 + 130, 208 + 10), 0xFFFFFFu);
  // The area starts 2 pixels inside the box's corner at 256,208, where the dark text of Anna
  // should appear.
  EXPECT_TRUE(AnyPixelNear(screen, 258, 210, 40, 17, 0x000000, 60));
  // Red label text, transparent elsewhere.
  EXPECT_TRUE(AnyPixelNear(screen, 30, 256, red->Width, red->Height, 0xFF0000, 40));
  // Three pixels right of the label the form's black shows, so the label paints no background
  // around its text.
  EXPECT_EQ(PixelRgb(screen, 30 + red->Width + 3, 258), 0x000000u);
  // The label inside the panel is cut off at the panel's lower edge.
  EXPECT_TRUE(AnyPixelNear(screen, 30, 360, 200, 20, 0xFFFFFF, 40));
  // The panel ends at y 380 (320 + 60) and the label starts at 360 with Top 40, so white only
  // above 380 means its lower lines were clipped.
  EXPECT_FALSE(AnyPixelNear(screen, 30, 380, 200, 30, 0xFFFFFF, 40));
}

TEST_F(GameWindowTest, DisabledTrackBarAndRadioLookGreyed) {
  TForm form;
  form.Color = 0xD4D0C8;
  form.Show();
  TTrackBar* bar = form.Add<TTrackBar>();
  bar->SetBounds(20, 20, 129, 25);
  bar->TickMarks = false;
  bar->SetEnabled(false);
  TRadioButton* radio = form.Add<TRadioButton>();
  radio->SetBounds(20, 60, 200, 17);
  radio->Caption = "Hi Res (transparent water)";
  radio->SetEnabled(false);
  form.Update();
  TBitmap screen;
  ReadScreenPixels(screen);
  SavePicture(screen, "disabled");
  // The 150 x 17 area from x 37 covers the radio's caption: grey near 0x808080 and no near-black
  // pixel mean it is drawn greyed.
  EXPECT_TRUE(AnyPixelNear(screen, 37, 60, 150, 17, 0x808080, 10));
  EXPECT_FALSE(AnyPixelNear(screen, 37, 60, 150, 17, 0x000000, 10));
}

TEST_F(GameWindowTest, EditBoxShowsItsSelectionInvertedOnlyWhileFocused) {
  TForm form;
  form.Color = 0x808000;
  form.Show();
  TEdit* edit = form.Add<TEdit>();
  edit->SetBounds(256, 208, 137, 21);
  edit->Text = "Anna";
  TButton* other = form.Add<TButton>();
  other->SetBounds(20, 20, 80, 25);
  form.SetFocus(edit);  // the whole text selected
  form.Update();
  TBitmap screen;
  ReadScreenPixels(screen);
  SavePicture(screen, "edit_selected");
  int textW = TDrawList::TextWidth(edit->Font, "Anna");
  // With tolerance 0 the navy selection fill must appear exactly, over the text's width from 3
  // pixels inside the box's left edge at 256.
  EXPECT_TRUE(AnyPixelNear(screen, 259, 212, textW, 13, 0x000080, 0));
  EXPECT_TRUE(AnyPixelNear(screen, 259, 212, textW, 13, 0xFFFFFF, 30)) << "white text on it";
  EXPECT_EQ(PixelRgb(screen, 256 + 130, 208 + 10), 0xFFFFFFu) << "the rest of the field";

  form.SetFocus(other);
  form.Update();
  ReadScreenPixels(screen);
  // With focus on the button, no navy within 20 is left anywhere in the box.
  EXPECT_FALSE(AnyPixelNear(screen, 256, 208, 137, 21, 0x000080, 20));
  EXPECT_TRUE(AnyPixelNear(screen, 259, 212, textW, 13, 0x000000, 60)) << "dark text again";
}

TEST_F(GameWindowTest, EnabledLabelInADisabledPanelLooksLikeAnyOtherLabel) {
  TForm form;
  form.Color = 0x000000;
  form.Show();
  TPanel* panel = form.Add<TPanel>();
  panel->SetBounds(100, 100, 300, 100);
  panel->SetEnabled(false);
  TLabel* inPanel = form.Add<TLabel>(panel);
  TLabel* plain = form.Add<TLabel>();
  plain->Top = 300;
  plain->Left = 100;
  for (TLabel* label : {inPanel, plain}) {
    label->Font.Height = 13;
    label->Font.Color = 0xFFFFFF;
    label->SetCaption("Vontel crew");
  }
  form.Update();
  TBitmap screen;
  ReadScreenPixels(screen);
  SavePicture(screen, "label_in_disabled_panel");
  EXPECT_TRUE(AnyPixelNear(screen, 100, 100, inPanel->Width, inPanel->Height, 0xFFFFFF, 10));
  // Both labels share caption and font, so their pixels at y 100 and y 300, compared one to one
  // over the label's size plus 2, must match.
  int differing = 0;
  for (int y = 0; y < inPanel->Height + 2; y++)
    for (int x = 0; x < inPanel->Width + 2; x++)
      if (PixelRgb(screen, 100 + x, 100 + y) != PixelRgb(screen, 100 + x, 300 + y)) differing++;
  EXPECT_EQ(differing, 0) << "drawn as the plain label, with no grey emboss";
}

// A vertically centred label whose lines do not fit keeps its last ones inside (the link
// dialog's text above its button): only the first lines are cut off.
TEST_F(GameWindowTest, CentredLabelTooShortKeepsItsLastLinesInside) {
  TForm form;
  form.Color = 0x000000;
  form.Show();
  TLabel* label = form.Add<TLabel>();
  label->SetBounds(100, 100, 300, 110);
  label->AutoSize = false;
  label->Alignment = TLabel::AlignCenter;
  label->CenterVertically = true;
  label->Font.Height = 11;
  label->Font.Color = 0xFF0000;
  // Narrow lines, then a wide last one: only the last line reaches the label's left part.
  std::string text;
  // The text opens with a line break, so there are 14 lines: an empty one, twelve of i and the
  // wide line of W.
  for (int i = 0; i < 12; i++) text += "\r\ni";
  text += "\r\nWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
  label->SetCaption(text);
  form.Update();
  TBitmap screen;
  ReadScreenPixels(screen);
  SavePicture(screen, "label_overflow");
  // Those 14 lines must be taller than the label's 110 rows, or nothing would be cut.
  ASSERT_GT(14 * TDrawList::LineHeight(label->Font), label->Height);
  // Under 20 pixels wide, a centred i spans about x 240..260 and never reaches the left 120
  // columns 100..219, so red there can only be the W line.
  ASSERT_LT(TDrawList::TextWidth(label->Font, "i"), 20);
  EXPECT_TRUE(AnyPixelNear(screen, 100, 100, 120, 110, 0xFF0000, 60));
  // No red in rows 210..239, just below the label, means no line spilled out under it.
  EXPECT_FALSE(AnyPixelNear(screen, 100, 210, 300, 30, 0xFF0000, 60));
}
