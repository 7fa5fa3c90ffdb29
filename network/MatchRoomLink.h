#pragma once
// The online match controller's way to the room and to the arena manager: the networking
// client of this world (master, open flag, player count, leaving) and NetworkManager
// (participant count, bot templates, records and bots). Sits on the controller's node in
// the online scene and registers itself with the controller when it starts.
#include "match/OnlineMatchLink.h"
#include "platform/core/Component.h"

namespace arena {

class MatchRoomLink : public Component, public OnlineMatchLink {
 public:
  bool IsMasterClient() const override;
  int RoomPlayerCount() const override;
  bool RoomIsOpen() const override;
  void SetRoomOpen(bool open) override;
  void Disconnect() override;
  int CountPlayer() const override;
  int BotCharacterCount() const override;
  bool SpawnSlotHeld(int slot) const override;
  void CreateBotRecord(int idPlayer, const std::string& namePlayer, int slot) override;
  void SpawnAI(int idPlayer, int idCharacter, const std::string& namePlayer, int slot) override;
  void HandleDelaySpawnAI(int idPlayer, int idCharacter, const std::string& namePlayer, int slot) override;

 protected:
  void OnStart() override;
  void OnDestroy() override;
};

}  // namespace arena
