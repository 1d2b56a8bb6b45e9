/*
 * Builds a message box form. The text is wrapped and cut to the largest height a box may have, the
 * box is sized to its widest part and centred on an 800 x 600 screen, and each button answers
 * through Answer. Answer keeps only the first result and then raises OnAnswer. Enter, Escape,
 * button clicks and closing the window all end in Answer.
 */
#include "platform/forms/message_form.h"

#include <algorithm>

#include "platform/forms/text_wrap.h"

namespace {

constexpr int Padding = 14;
constexpr int TitleHeight = 22;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 24;
constexpr int ButtonGap = 8;
constexpr int MinWidth = 240;

TFont TextFont() {
  TFont font;
  font.Height = 13;
  return font;
}

TFont TitleFont() {
  TFont font;
  font.Height = 13;
  font.Bold = true;
  font.Color = 0xFFFFFF;
  return font;
}

}  // namespace

TMessageForm::TMessageForm(const std::string& text, const std::string& title,
                           MsgButtons buttons, MsgIcon) {
  Caption = title;
  Color = MessageFaceColor;
  // Lets FormKeyDown see Enter and Escape before the focused button does; setting the key to 0
  // there stops it from reaching the button.
  KeyPreview = true;
  const TFont textFont = TextFont();
  Lines = WrapText(textFont, text, MessageTextMaxWidth);
  while (Lines.size() > 1 && Lines.back().empty()) Lines.pop_back();

  const int lineHeight = TDrawList::LineHeight(textFont);
  const int fixedHeight = TitleHeight + 3 * Padding + ButtonHeight + 2;
  // Keeps only the lines that fit under MessageBoxMaxHeight once the title, paddings and buttons
  // (22 + 42 + 24 + 2 = 90 pixels) are taken off; at least one line is always kept.
  size_t maxLines = (size_t)std::max(1, (MessageBoxMaxHeight - fixedHeight) / lineHeight);
  if (Lines.size() > maxLines) {
    Lines.resize(maxLines);
    Lines.back() += " ...";
  }
  std::string shown;
  int textWidth = 0;
  for (size_t i = 0; i < Lines.size(); i++) {
    shown += (i ? "\n" : "") + Lines[i];
    textWidth = std::max(textWidth, TDrawList::TextWidth(textFont, Lines[i]));
  }

  std::vector<std::pair<const char*, MsgResult>> answers;
  if (buttons == MsgButtons::Ok) {
    answers = {{"OK", MsgResult::Ok}};
    harmless_ = MsgResult::Ok;
  } else {
    answers = {{"Abort", MsgResult::Abort}, {"Ignore", MsgResult::Ignore}};
    harmless_ = MsgResult::Ignore;
  }
  // Two buttons take 2 * 80 + 8 = 168 pixels and one takes 80.
  const int buttonsWidth = (int)answers.size() * ButtonWidth + ((int)answers.size() - 1) * ButtonGap;
  const int titleWidth = TDrawList::TextWidth(TitleFont(), title);
  int width = std::max({textWidth, buttonsWidth, titleWidth}) + 2 * Padding;
  // For example, text 100 wide with a narrower title gives 100 + 28 = 128, which is raised to
  // MinWidth 240.
  width = std::clamp(width, MinWidth, MessageBoxMaxWidth);
  const int textHeight = (int)Lines.size() * lineHeight;
  const int height = TitleHeight + Padding + textHeight + Padding + ButtonHeight + Padding;
  // Centred on the 800 x 600 game screen, so a box 240 wide sits at left 280.
  SetBounds((800 - width) / 2, (600 - height) / 2, width, height);

  // A dark frame and the title bar on the form's own picture.
  Canvas.FillRect(0, 0, width, height, MessageFrameColor);
  Canvas.FillRect(1, 1, width - 2, height - 2, MessageFaceColor);
  Canvas.FillRect(1, 1, width - 2, TitleHeight - 1, MessageTitleColor);

  TitleLabel = Add<TLabel>();
  TitleLabel->Font = TitleFont();
  TitleLabel->Left = 8;
  TitleLabel->Top = (TitleHeight - TDrawList::LineHeight(TitleLabel->Font)) / 2;
  TitleLabel->SetCaption(title);

  TextLabel = Add<TLabel>();
  TextLabel->Font = textFont;
  TextLabel->Left = Padding;
  TextLabel->Top = TitleHeight + Padding;
  TextLabel->SetCaption(shown);

  int left = (width - buttonsWidth) / 2;
  const int top = height - Padding - ButtonHeight;
  for (auto& [caption, result] : answers) {
    TButton* button = Add<TButton>();
    button->SetBounds(left, top, ButtonWidth, ButtonHeight);
    button->Caption = caption;
    button->Font = textFont;
    MsgResult answer = result;
    // Each button captures its own answer by value, so each lambda reports the result it was made
    // for.
    button->OnClick = [this, answer] { Answer(answer); };
    Buttons.push_back(button);
    left += ButtonWidth + ButtonGap;
  }
  // The buttons were added left to right, so the last one carries the answer stored in harmless_,
  // and Enter on it is harmless.
  ActiveControl = Buttons.back();  // OK, or Ignore: the harmless answer
}

void TMessageForm::Answer(MsgResult result) {
  // Only the first answer counts, so OnAnswer runs once even if a click, a key and a close all
  // arrive.
  if (Answered) return;
  Answered = true;
  Result = result;
  if (OnAnswer) OnAnswer();
}

void TMessageForm::FormKeyDown(int& key) {
  if (key == VK_RETURN) {
    // Enter presses the focused button.
    TControl* focused = FocusedControl();
    for (size_t i = 0; i < Buttons.size(); i++)
      if (Buttons[i] == focused) {
        key = 0;
        Buttons[i]->OnClick();
        return;
      }
    // If no button has the focus, Enter gives the harmless answer.
    key = 0;
    Answer(harmless_);
  } else if (key == VK_ESCAPE) {
    key = 0;
    Answer(harmless_);
  }
}

void TMessageForm::FormClose() { Answer(harmless_); }
