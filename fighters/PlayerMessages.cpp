// The fighter's network messages: one table (name, handler, argument ranges) that unpacks
// what arrives and builds what is sent. Every message carries the sending view's id first and
// goes to every client of the room, the sender included.
#include "fighters/FighterNetwork.h"
#include "fighters/Player.h"
#include "platform/net/NetCallTable.h"

namespace arena {
namespace {
using net::ArgRange;

// Bounds of what a peer may send: generous for play, tight enough to refuse nonsense.
constexpr size_t kMaxNameLength = 64;             // player names and animation parameter names
constexpr double kMaxCoordinate = 100000.0;       // metres from the arena's origin
constexpr double kMaxQuaternionComponent = 1.01;  // a unit quaternion, with rounding
constexpr double kMaxParticipantId = 1000000.0;
constexpr double kMaxLevel = 1000.0;
constexpr double kMaxKills = 1000000.0;
}  // namespace

const net::CallTable<Player>& Player::Messages() {
  static const net::CallTable<Player> table = [] {
    net::CallTable<Player> t({.viewIdFirst = true});
    const ArgRange name = ArgRange::Length(kMaxNameLength);
    const ArgRange level = ArgRange::Between(-kMaxLevel, kMaxLevel);
    t.Add("SetBoolAnimator", &Player::SetBoolAnimator, {name, ArgRange::Any()});
    t.Add("PlayAnimation", &Player::PlayAnimation, {name});
    t.Add("ResetInformation", &Player::ResetInformation);
    t.Add("SyncInformationPlayer", &Player::SyncInformationPlayer,
          {ArgRange::Between(-1, kMaxParticipantId), name, ArgRange::Between(-kMaxCoordinate, kMaxCoordinate),
           ArgRange::Between(-kMaxQuaternionComponent, kMaxQuaternionComponent), level, level, level});
    t.Add("CallOwnerSyncInformationPlayer", &Player::CallOwnerSyncInformationPlayer);
    t.Add("SetCountKilled", &Player::SetCountKilled);
    t.Add("SyncCountKilled", &Player::SyncCountKilled, {ArgRange::Between(0, kMaxKills)});
    t.Add("SyncDeath", &Player::SyncDeath);
    t.Add("Defense", &Player::Defense);
    return t;
  }();
  return table;
}

void Player::ReceiveCall(const std::string& method, const net::NetArgs& args, net::ActorNr sender) {
  Messages().Dispatch(*this, method, args, sender, ViewId());
}

template <class... P, class... A>
void Player::Send(void (Player::*handler)(P...), A&&... args) {
  if (!networkView) return;
  auto call = Messages().Pack(ViewId(), handler, std::forward<A>(args)...);
  networkView->Call(call.method, net::CallTarget::All, std::move(call.args));
}

void Player::SetBoolAnimator_RPC(const std::string& name, bool value) { Send(&Player::SetBoolAnimator, name, value); }
void Player::PlayAnimation_RPC(const std::string& name) { Send(&Player::PlayAnimation, name); }
void Player::ResetInformation_RPC() { Send(&Player::ResetInformation); }

void Player::SyncInformationPlayer_RPC(int id, const std::string& name, const glm::vec3& position,
                                       const glm::quat& rotation, int levelWeapon, int levelJump, int levelSpeed) {
  Send(&Player::SyncInformationPlayer, id, name, position, rotation, levelWeapon, levelJump, levelSpeed);
}

void Player::CallOwnerSyncInformationPlayer_RPC() { Send(&Player::CallOwnerSyncInformationPlayer); }
void Player::SetCountKilled_RPC() { Send(&Player::SetCountKilled); }
void Player::SyncCountKilled_RPC(int value) { Send(&Player::SyncCountKilled, value); }
void Player::SyncDeath_RPC(bool value) { Send(&Player::SyncDeath, value); }
void Player::Defense_RPC() { Send(&Player::Defense); }

}  // namespace arena
