#pragma once
// The name entry shown on first start. A name of 3 to 12 characters (counted in UTF-16
// units) is accepted; cancelling on first start gives a random "PLAYER#" name. Either way
// the entry closes for good; a name already given stays when the entry is cancelled later.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class InputField;

class CreatorPlayername : public Component {
 public:
  Ref<InputField> inputField;

  void OnSubmit();
  void OnCancel();

  static constexpr int kMinLength = 3;
  static constexpr int kMaxLength = 12;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void ShowNameInMenu(const std::string& name);
};

}  // namespace arena
