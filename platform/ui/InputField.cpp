/*
 * Keeps an input's text, its labels and its focus state in step. Edits go through SetText(), which
 * applies Limited(), updates the labels and then notifies listeners if the text changed. Typing,
 * deleting, submitting and cancelling work only while focused. Focus changes go through the
 * current UiService if there is one.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Node.h"
#include "platform/ui/UiService.h"
#include "platform/ui/Utf8.h"

namespace arena {

std::string InputField::Limited(const std::string& utf8) const {
  std::string clean;
  for (char32_t cp : utf8::Decode(utf8::Sanitize(utf8)))
    if (cp != '\n') utf8::Append(clean, cp);
  if (characterLimit_ <= 0) return clean;
  std::string out;
  size_t units = 0;
  for (char32_t cp : utf8::Decode(clean)) {
    // Counts UTF-16 units, so code points from 0x10000 cost two. With a limit of 3, two letters
    // and an emoji keep just the letters.
    const size_t n = cp >= 0x10000 ? 2 : 1;
    if (units + n > static_cast<size_t>(characterLimit_)) break;
    units += n;
    utf8::Append(out, cp);
  }
  return out;
}

void InputField::SetText(const std::string& utf8) {
  const std::string next = Limited(utf8);
  // Compared after limiting, so typing into a full field notifies nobody.
  if (next == text_) return;
  text_ = next;
  SyncLabels();
  onValueChanged.Invoke(text_);
}

void InputField::SetTextLabel(Label* label) {
  textLabel_ = label;
  SyncLabels();
}

void InputField::SetPlaceholder(Label* label) {
  placeholder_ = label;
  SyncLabels();
}

void InputField::SyncLabels() {
  if (Label* l = textLabel_.Get()) l->SetText(text_);
  // A placeholder on the field's own node is left alone, since deactivating that node would switch
  // off the field too.
  if (Label* p = placeholder_.Get())
    if (p->GetNode() != GetNode()) p->GetNode()->SetActive(text_.empty());
}

void InputField::Focus() {
  if (!IsInteractable()) return;
  if (UiService* ui = UiService::Current()) return ui->SetFocus(this);
  SetFocusedFlag(true);
}

void InputField::Blur() {
  if (!focused_) return;
  if (UiService* ui = UiService::Current(); ui && ui->Focused() == this) return ui->SetFocus(nullptr);
  SetFocusedFlag(false);
}

void InputField::SetFocusedFlag(bool focused) {
  // Only gaining focus takes the snapshot; focusing again must not overwrite what Cancel()
  // restores.
  if (focused && !focused_) textAtFocus_ = text_;
  focused_ = focused;
}

void InputField::InsertText(const std::string& utf8) {
  if (focused_) SetText(text_ + utf8);
}

void InputField::Backspace() {
  if (!focused_ || text_.empty()) return;
  // Shortens a copy, because SetText() would see no change if text_ were edited directly.
  std::string shorter = text_;
  utf8::PopBack(shorter);
  SetText(shorter);
}

void InputField::Submit() {
  if (!focused_) return;
  // The copy keeps the submitted text fixed even if a listener changes the field.
  const std::string text = text_;
  Blur();
  onSubmit.Invoke(text);
}

void InputField::Cancel() {
  if (!focused_) return;
  SetText(textAtFocus_);
  Blur();
  onCancel.Invoke(text_);
}

void InputField::OnDeactivate() {
  Selectable::OnDeactivate();
  // An inactive field must not keep the focus.
  Blur();
}

std::string InputField::DumpState() const {
  std::string escaped;
  for (char c : text_) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return Selectable::DumpState() + " text=\"" + escaped + "\"" + (focused_ ? " focused" : "");
}

}  // namespace arena
