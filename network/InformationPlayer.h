#pragma once
// The networked record of one room participant, human or bot, separate from its fighter:
// its number (equal to its fighter's idPlayer; the team in Deathmatch), its display name and
// its Battle Royale spawn slot. Counting the records tells how many participants the room
// holds; scanning their slots finds a free one.
//
// The owner (the client that created the record) decides idPlayer and namePlayer and sets
// them right after creating it. In its first frame the owner's copy sends them to everyone,
// and every other copy asks the owner to send them again, so that a client that joins later
// learns the records created before it arrived. The master client removes, every 10 s, a
// record whose fighter no longer exists.
//
// Template "InformationPlayer": a NetworkView and this component on one node.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace arena {

class NetworkView;
class Player;

class InformationPlayer : public Component {
 public:
  static constexpr const char* kTemplate = "InformationPlayer";
  static constexpr float kOrphanCheckSeconds = 10.0f;

  int idPlayer = 0;
  std::string namePlayer;
  int idSpawnPosition = -1;
  bool isBot = false;
  Ref<NetworkView> networkView;
  bool isUpdate = false;
  float timeCheck = 0;
  std::vector<Ref<Player>> players;

  // Senders (each packs the record's own view id first).
  void SyncInformation_RPC(int id, const std::string& name);
  void CallOwnerSyncInformation_RPC();
  void SetIDSpawnPosition_RPC(int id);
  void SetIsBot_RPC(bool value);
  // Receivers.
  void SyncInformation(int id, const std::string& name);
  void CallOwnerSyncInformation();
  void SetIDSpawnPosition(int id) { idSpawnPosition = id; }
  void SetIsBot(bool value) { isBot = value; }

  int ViewId() const;
  bool IsMine() const;
  // A slot 0-7 that no record holds (-1 never blocks); -1 when all eight are held.
  static int FreeBattleRoyaleSlot();
  static void RegisterTemplate();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace arena
