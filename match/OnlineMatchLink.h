#pragma once
// What the online match controller needs of the room and of the arena manager: whether
// this client is the master, the room's open flag and player count, the participant
// records counted while searching, and bot creation. The online arena manager provides it
// (it knows the networking service, the records and the bot templates); tests give a fake.
// Registered with the match controller (GameManager::onlineLink) while it lives.
#include <string>

namespace arena {

class OnlineMatchLink {
 public:
  virtual ~OnlineMatchLink() = default;

  // --- room ---
  virtual bool IsMasterClient() const = 0;
  virtual int RoomPlayerCount() const = 0;
  virtual bool RoomIsOpen() const = 0;
  virtual void SetRoomOpen(bool open) = 0;
  // Leaves the networking service.
  virtual void Disconnect() = 0;

  // --- arena manager ---
  // Participant records in the scene, refreshed every 0.5 s while searching.
  virtual int CountPlayer() const = 0;
  // Number of bot templates (the bot characters are 0 .. count - 1).
  virtual int BotCharacterCount() const = 0;
  // A slot 0-7 is held by a participant record's spawn slot.
  virtual bool SpawnSlotHeld(int slot) const = 0;
  // A bot's participant record, network-instantiated at the origin with its number and
  // name; a slot of 0 or more is claimed for it (buffered, so late joiners see it).
  virtual void CreateBotRecord(int idPlayer, const std::string& namePlayer, int slot) = 0;
  // A bot fighter now / 0.5 s from now (master client only).
  virtual void SpawnAI(int idPlayer, int idCharacter, const std::string& namePlayer, int slot) = 0;
  virtual void HandleDelaySpawnAI(int idPlayer, int idCharacter, const std::string& namePlayer, int slot) = 0;
};

}  // namespace arena
