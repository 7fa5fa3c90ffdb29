#pragma once
// A one-line text field. A tap focuses it (the interface then asks the platform for text
// input: the on-screen keyboard on touch devices); typed text is appended, backspace
// removes the last character, return submits (onSubmit with the text) and escape cancels
// (the text goes back to what it was when the field was focused, then onCancel with it);
// both end the focus, as does a tap anywhere else (keeping the text).
//
// CharacterLimit() counts UTF-16 code units (a character beyond U+FFFF counts two), the
// measure the game's name rules use; typing that would pass it is cut at the last whole
// character that fits. 0 means no limit. Line breaks and control characters are dropped.
// The text label shows the text; the placeholder label shows while the text is empty.
#include <string>

#include "platform/core/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace arena {

class InputField : public Selectable {
 public:
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onSubmit;
  UiEvent<const std::string&> onCancel;

  const std::string& Text() const { return text_; }
  // Sets the text (trimmed to the limit); notifies onValueChanged on change.
  void SetText(const std::string& utf8);
  int CharacterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int units) { characterLimit_ = units < 0 ? 0 : units; }
  void SetTextLabel(Label* label);
  void SetPlaceholder(Label* label);
  Label* TextLabel() const { return textLabel_.Get(); }
  Label* Placeholder() const { return placeholder_.Get(); }

  bool IsFocused() const { return focused_; }
  // Focus goes through the interface service (one focused field at a time).
  void Focus();
  void Blur();

  // Editing while focused (the interface calls these from text and key events).
  void InsertText(const std::string& utf8);
  void Backspace();
  void Submit();
  void Cancel();

  bool HandlesPointer(Kind kind) const override { return kind != Kind::Drag; }
  void PointerDown(const PointerEventData&) override { NotePress(); }
  void PointerUp(const PointerEventData&) override { NoteRelease(); }
  void PointerClick(const PointerEventData&) override { Focus(); }

  std::string DumpState() const override;

 protected:
  void OnDeactivate() override;

 private:
  friend class UiService;
  void SetFocusedFlag(bool focused);
  std::string Limited(const std::string& utf8) const;
  void SyncLabels();
  std::string text_;
  std::string textAtFocus_;
  int characterLimit_ = 0;
  bool focused_ = false;
  Ref<Label> textLabel_;
  Ref<Label> placeholder_;
};

}  // namespace arena
