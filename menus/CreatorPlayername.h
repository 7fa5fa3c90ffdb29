#pragma once
// The name entry shown on first start. A name of 3 to 12 characters (counted in UTF-16
// units) is accepted; a shorter or longer one is refused and the message label says why
// (the field takes up to kFieldLimit, so a long name is never cut to fit); cancelling on first start gives a random
// "PLAYER#" name. Either way the entry closes for good; a name already given stays when the entry is cancelled later.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class InputField;
class Label;

class CreatorPlayername : public Component {
 public:
  Ref<InputField> inputField;
  Ref<Label> messageText;  // why a name was refused; empty while none was

  void OnSubmit();
  void OnCancel();

  static constexpr int kMinLength = 3;
  static constexpr int kMaxLength = 12;
  static constexpr int kFieldLimit = 32;
  static constexpr const char* kTooShort = "A name needs at least 3 characters.";
  static constexpr const char* kTooLong = "A name can have at most 12 characters.";

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void ShowNameInMenu(const std::string& name);
  void ShowMessage(const std::string& text);
};

}  // namespace arena
