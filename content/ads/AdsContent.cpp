#include "content/ads/AdsContent.h"

#include "ads/AdManager.h"
#include "platform/core/Node.h"

namespace arena {

void AdsContent::BuildAdManager() {
  Node* node = Node::Create("AdManager");
  node->AddComponent<AdManager>()->adUnitId = kRewardedAdUnitId;
}

}  // namespace arena
