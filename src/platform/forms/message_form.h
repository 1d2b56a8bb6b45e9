#pragma once
// The message box as a form of our own: a title bar, the text wrapped to fit an 800 x 600
// screen, and its buttons, in the controls' own fonts. It is shown inside the game window
// once that exists, and before that in a small window of its own.
#include <string>
#include <vector>

#include "platform/forms/forms.h"

enum class MsgButtons { Ok, AbortIgnore };
enum class MsgIcon { Information, Warning, Error };
enum class MsgResult { Ok, Abort, Ignore };

class TMessageForm : public TForm {
 public:
  TMessageForm(const std::string& text, const std::string& title, MsgButtons buttons,
               MsgIcon icon);

  bool Answered = false;
  MsgResult Result = MsgResult::Ok;
  std::vector<std::string> Lines;  // the text as wrapped
  TLabel* TitleLabel = nullptr;
  TLabel* TextLabel = nullptr;
  std::vector<TButton*> Buttons;  // left to right

  // Enter answers with the default button, Escape with the harmless one.
  void FormKeyDown(int& key) override;
  // Closing the box's window answers with the harmless button.
  void FormClose() override;

  // Called when the box has its answer (ends the dialog loop in the box's own window).
  std::function<void()> OnAnswer;

  void Answer(MsgResult result);
  MsgResult HarmlessAnswer() const { return harmless_; }

 private:
  MsgResult harmless_ = MsgResult::Ok;
};

// Box geometry: the widest a box may be, and the widest its text may be.
inline constexpr int MessageBoxMaxWidth = 600;
inline constexpr int MessageTextMaxWidth = 540;
inline constexpr int MessageBoxMaxHeight = 560;

// The colours a box is drawn in (read back by the tests).
inline constexpr uint32_t MessageFaceColor = 0xD4D0C8;
inline constexpr uint32_t MessageTitleColor = 0x0A246A;
inline constexpr uint32_t MessageFrameColor = 0x404040;
