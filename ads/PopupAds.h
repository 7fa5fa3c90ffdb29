#pragma once
// The promotion panel: one of the studio's other games, its cover, its name and a link to
// its store page. Each time the panel first runs in a menu it shows the next game of the
// list (the list starts at its last entry, entry 18 is never shown, and it wraps to 0).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class Image;
class Label;
class Button;

class PopupAds : public Component {
 public:
  static constexpr int kSkippedEntry = 18;

  std::vector<uint32_t> listCover;        // cover picture per promoted game
  std::vector<std::string> listNameGame;  // name per promoted game
  Ref<Image> coverImage;
  Ref<Label> nameGameText;
  Ref<Button> buttonLinkToGooglePlay;
  int idGame = -1;  // the game shown

  // Opens the store page of promoted game idGame (0-32); any other id opens nothing.
  void LinkToGooglePlay(int idGame);

 protected:
  void OnStart() override;
};

}  // namespace arena
