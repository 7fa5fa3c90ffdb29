#pragma once
// The bridge between the networking client and the scene: an engine service that services
// the client once per frame (notifications reach the game on its main thread, at the
// input-events point), and the object factory that turns a network instantiation into a copy
// of the registered template of that name, its NetworkViews bound to the object's view ids
// in tree order. Network destruction destroys that node (at the end of the frame); so does
// the master's destruction of a scene view, for the node that carries the scene view (also
// when the scene is built after this client joined a room where it was destroyed).
//
// Main(): the service that scene views and game code use; the first one created in the
// current world, unless another calls MakeMain(). Tests may run several services (several
// clients) in one scene, or one per engine (each game client its own world).
#include <map>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/EngineService.h"
#include "platform/core/Object.h"
#include "platform/net/NetClient.h"

namespace arena {

class Node;
class NetworkView;

class NetworkService : public EngineService, public net::NetObjectFactory {
 public:
  explicit NetworkService(net::NetClient& client);
  ~NetworkService() override;

  static NetworkService* Main();
  void MakeMain();
  net::NetClient& Client() { return client_; }

  // Instantiates a registered template on every client of the room. Returns this client's
  // copy, or nullptr (not in a room, unknown template, no free view id).
  Node* Instantiate(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                    uint8_t group = 0, net::NetArgs data = {});
  // The same for a room object (the master client only): what the master keeps on behalf of
  // the room, such as bots. It passes to the next master instead of leaving with this one.
  Node* InstantiateRoomObject(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                              uint8_t group = 0, net::NetArgs data = {});
  // Destroys a networked node everywhere (its owner or the master client only). A node that
  // carries a scene view of this service is destroyed on every client (the master only).
  net::NetClient::Status Destroy(Node* node);
  // The local copy of a networked object, by any of its view ids.
  Node* FindNode(net::ViewId id) const;
  // Scene views announce themselves here when they are created.
  void RegisterSceneView(NetworkView& view);
  void Forget(NetworkView& view);

  // EngineService
  const char* ServiceName() const override { return "network"; }
  int Priority() const override { return -100; }
  void PollEvents() override { client_.Service(); }
  // From the connection's first packet to its end: a room server counts this client's
  // messages per second of real time, and its answers take real time to come.
  bool NeedsWallClock() const override {
    const auto state = client_.State();
    return !client_.OfflineMode() && state != net::NetClient::ClientState::PeerCreated &&
           state != net::NetClient::ClientState::Disconnected;
  }

  // NetObjectFactory
  void OnNetInstantiate(const net::NetObject& object) override;
  void OnNetDestroy(const net::NetObject& object) override;
  void OnNetDestroySceneView(net::ViewId id) override;

 private:
  net::NetClient& client_;
  std::map<net::ViewId, Ref<Node>> nodes_;          // by object id
  std::map<net::ViewId, NetworkView*> sceneViews_;  // registered and not destroyed (they Forget() first)
  Node* Create(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation, uint8_t group,
               net::NetArgs data, bool roomObject);
  Node* lastCreated_ = nullptr;
};

}  // namespace arena
