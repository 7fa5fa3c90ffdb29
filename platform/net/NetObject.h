#pragma once
// A networked object: what one instantiation created. Its first view id names it; its owner
// is the actor whose range the ids come from.
#include <string>
#include <vector>

#include "platform/net/NetValue.h"

namespace arena::net {

struct NetObject {
  std::vector<ViewId> viewIds;  // [0] names the object
  ActorNr owner = 0;
  std::string templateName;
  Vec3 position;
  Quat rotation;
  uint8_t group = 0;
  NetArgs data;
  bool roomObject = false;  // owned by whoever is master: it passes on with the master role
  ViewId Id() const { return viewIds.empty() ? 0 : viewIds.front(); }
};

// Creates and removes the local copies of networked objects (the engine bridge implements
// it: a template by name, its network views bound to the ids in order). Called on the
// game's thread; after OnNetDestroy the object's ids are no longer known to the client.
class NetObjectFactory {
 public:
  virtual ~NetObjectFactory() = default;
  virtual void OnNetInstantiate(const NetObject& object) = 0;
  virtual void OnNetDestroy(const NetObject& object) = 0;
  // Scene view `id` was destroyed by the master (here, elsewhere, or before this client
  // joined): remove its node. After this call the id is no longer bound on this client.
  virtual void OnNetDestroySceneView(ViewId /*id*/) {}
};

}  // namespace arena::net
