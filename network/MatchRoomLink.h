#pragma once
// The online match controller's way to the room and to the arena manager: the networking
// client of this world (master, open flag, player count, leaving) and NetworkManager
// (participant count, bot templates, records and bots). Sits on the controller's node in
// the online scene and registers itself with the controller when it starts.
//
// When this client becomes the master in mid-match it takes over what the master keeps for
// the room: the bots and their records pass to it as room objects (the room server hands
// them over), the clock and the scores it already follows, and the participant counter it
// raises past every number in use, so the next bot or joiner gets a number of its own.
#include "match/OnlineMatchLink.h"
#include "platform/core/Component.h"
#include "platform/net/NetListener.h"

namespace arena {

class MatchRoomLink : public Component, public OnlineMatchLink, public net::NetListener {
 public:
  // The numbers in use by fighters and records here (the participant counter's floor).
  static int HighestNumberInUse();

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

  // NetListener
  void OnMasterClientSwitched(const net::NetPlayer& newMaster) override;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  bool listening_ = false;
};

}  // namespace arena
