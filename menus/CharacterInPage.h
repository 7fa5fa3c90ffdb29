#pragma once
// One entry of the character page. Child 0 is the highlight; child 3 holds the try button
// (child 0) and the two buy buttons (children 1 money, 2 gems). Inside each buy button
// child 0 is the tinted face, whose child 1 is the price label; the money face shows its
// owned marker at child 2, the gem face hides child 2 and shows its marker at child 3.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Button;
class Label;
class Node;

class CharacterInPage : public Component {
 public:
  static constexpr int kMoneyPrice = 20000;
  static constexpr int kGemPrice = 200;
  static constexpr int kLastSold = 5;  // characters 0-5 are sold on the page

  int idCharacter = 0;
  Ref<Node> backgroundChoose;
  Ref<Button> buttonTry;
  Ref<Button> buttonBuyMoney, buttonBuyGem;
  Ref<Label> buyMoneyText, buyGemText;

  void CheckBuy();
  // 0 pays money, 1 pays gems.
  void ButtonBuyCharacter(int type);

  std::string TypeName() const override { return "CharacterInPage"; }

 protected:
  void OnCreate() override;
};

}  // namespace arena
