#pragma once
// A button that depends on a rewarded video.
//   Normal:    usable exactly while a video is ready; its status image turns greenColor
//              then, redColor otherwise.
//   Character: the "TRY" button of character `id`: "OWNED" once the character is owned;
//              "TRY" in tryButtonColor while a video is ready; the remaining time of a
//              running trial ("1:05"); greyed out ("TRY" in unavailableColor) otherwise.
//              Its click asks for the trial video. Only characters 0-5 can be tried.
//   Layout of the character form: child 0 holds the status image, and its child 0 the label.
// The status is refreshed every 0.2 s; the colours and the trial length come from the
// main menu when there is one.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Button;
class Image;
class Label;

class CheckButtonAd : public Component {
 public:
  enum class Type { Normal = 0, Character = 1 };
  static constexpr int kTriableCharacters = 6;

  int id = 0;
  Type type = Type::Normal;
  Ref<Button> button;
  Ref<Image> statusRewardAd;  // the plain form's image is authored; the character form finds its own
  Ref<Label> statusRewardText;
  glm::vec4 redColor{0.90f, 0.24f, 0.22f, 1.0f};
  glm::vec4 greenColor{0.25f, 0.78f, 0.36f, 1.0f};
  float time = 0;

  // The trial video for character id.
  void ButtonTry(int id);
  // Second of the local day: hour * 3600 + minute * 60 + second (0-86399).
  static int ReturnNowTimeBySecond();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  // The character form's status; false when it stopped as unavailable (id too high, gems
  // only) or owned.
  bool CheckCharacter();
  void FindParts();
  void SetUnavailable();
  glm::vec4 TryColor() const;
  glm::vec4 UnavailableColor() const;
  int MaxTimeTry() const;
};

}  // namespace arena
