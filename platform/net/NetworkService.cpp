/*
 * Links view ids to scene nodes, with one map for instantiated objects and one for registered
 * scene views. Creation goes out through the client and comes back as OnNetInstantiate, which
 * builds the node, binds its views and leaves it in lastCreated_ for Create to return. Destroy
 * also only asks the client; nodes are removed in the OnNetDestroy callbacks. Those clear a view's
 * service_ before destroying its node, so the view's OnDestroy does not call Forget for an id that
 * is gone.
 */
#include "platform/net/NetworkService.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/net/NetworkView.h"

namespace arena {

NetworkService::NetworkService(net::NetClient& client) : client_(client) {
  client_.SetObjectFactory(this);
  if (!World::Current().Find<NetworkService>()) World::Current().Set<NetworkService>(this);
}

NetworkService::~NetworkService() {
  // The client is only referenced and can outlive this service, so it must not keep a pointer to
  // it.
  client_.SetObjectFactory(nullptr);
  World::ClearEverywhere<NetworkService>(this);
}

NetworkService* NetworkService::Main() { return World::Current().Find<NetworkService>(); }
void NetworkService::MakeMain() { World::Current().Set<NetworkService>(this); }

Node* NetworkService::Instantiate(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                                  uint8_t group, net::NetArgs data) {
  return Create(templateName, position, rotation, group, std::move(data), false);
}

Node* NetworkService::InstantiateRoomObject(const std::string& templateName, const glm::vec3& position,
                                            const glm::quat& rotation, uint8_t group, net::NetArgs data) {
  return Create(templateName, position, rotation, group, std::move(data), true);
}

Node* NetworkService::Create(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                             uint8_t group, net::NetArgs data, bool roomObject) {
  // Checked before the client is asked, so an unknown name creates no networked object.
  if (!Scene::HasTemplate(templateName)) {
    Log::Warning(Str("network instantiate: no template named \"", templateName, "\""));
    return nullptr;
  }
  // Reset so that a creation that builds no node cannot return the one from an earlier call.
  lastCreated_ = nullptr;
  const net::Vec3 at{position.x, position.y, position.z};
  const net::Quat turn{rotation.x, rotation.y, rotation.z, rotation.w};
  net::ViewId id = roomObject ? client_.InstantiateRoomObject(templateName, at, turn, group, std::move(data))
                              : client_.Instantiate(templateName, at, turn, group, std::move(data));
  if (id == 0) return nullptr;
  // Still null when the client gave an id but the scene could not build the template.
  return lastCreated_;
}

net::NetClient::Status NetworkService::Destroy(Node* node) {
  if (!node) return net::NetClient::Status::UnknownView;
  for (const auto& [id, ref] : nodes_) {
    // Returns straight out of the loop, because OnNetDestroy erases from nodes_ and the iteration
    // must not continue after that.
    if (ref.Get() == node) return client_.Destroy(id);
  }
  NetworkView* view = node->GetComponent<NetworkView>();
  // Several services can share a scene, so a scene view bound to another one is not destroyed
  // through this client.
  if (view && view->IsSceneView() && view->Service() == this) return client_.Destroy(view->ViewID());
  return net::NetClient::Status::UnknownView;
}

Node* NetworkService::FindNode(net::ViewId id) const {
  const net::NetObject* object = client_.FindObject(id);
  if (!object) return nullptr;
  // The map is keyed by the first id only: for an object with ids 1001 and 1002, a lookup of 1002
  // finds the object, whose Id() gives the key 1001.
  auto it = nodes_.find(object->Id());
  return it == nodes_.end() ? nullptr : it->second.Get();
}

// A scene view already destroyed in the room comes back through OnNetDestroySceneView at once.
void NetworkService::RegisterSceneView(NetworkView& view) {
  view.Bind(*this, view.ViewID());
  // Entered before the client call below, because OnNetDestroySceneView finds the view through
  // this map.
  sceneViews_[view.ViewID()] = &view;
  client_.RegisterSceneView(view.ViewID(), &view);
}

void NetworkService::Forget(NetworkView& view) {
  auto it = sceneViews_.find(view.ViewID());
  // Erases only its own entry; another view registered later under the same id may have replaced
  // it.
  if (it != sceneViews_.end() && it->second == &view) sceneViews_.erase(it);
  client_.UnbindView(view.ViewID());
}

void NetworkService::OnNetInstantiate(const net::NetObject& object) {
  glm::vec3 position(object.position.x, object.position.y, object.position.z);
  // The glm constructor takes w first, so the identity (0,0,0,1) is passed as 1,0,0,0.
  glm::quat rotation(object.rotation.w, object.rotation.x, object.rotation.y, object.rotation.z);
  Node* node = Scene::Instantiate(object.templateName, position, rotation);
  lastCreated_ = node;
  if (!node) return;  // logged by the scene; the object stays known but has no copy here
  nodes_[object.Id()] = Ref<Node>(node);
  std::vector<NetworkView*> views = node->GetComponentsInChildren<NetworkView>(true);
  if (views.size() != object.viewIds.size()) {
    Log::Warning(Str("template \"", object.templateName, "\" has ", views.size(), " network views; the object carries ",
                     object.viewIds.size(), " ids"));
  }
  // Pairs views and ids by position up to the shorter list: with three views and two ids, the
  // third view stays unbound.
  for (size_t i = 0; i < views.size() && i < object.viewIds.size(); ++i) {
    views[i]->Bind(*this, object.viewIds[i]);
    client_.BindView(object.viewIds[i], views[i]);
  }
}

void NetworkService::OnNetDestroy(const net::NetObject& object) {
  auto it = nodes_.find(object.Id());
  // Normal for an object whose template could not be built here, as it never got an entry.
  if (it == nodes_.end()) return;
  Node* node = it->second.Get();
  nodes_.erase(it);
  if (!node) return;
  for (NetworkView* v : node->GetComponentsInChildren<NetworkView>(true)) v->service_ = nullptr;  // ids are gone
  arena::Destroy(node);
}

void NetworkService::OnNetDestroySceneView(net::ViewId id) {
  auto it = sceneViews_.find(id);
  if (it == sceneViews_.end()) return;
  NetworkView* view = it->second;
  sceneViews_.erase(it);
  view->service_ = nullptr;  // the id is gone on this client
  arena::Destroy(view->GetNode());
}

}  // namespace arena
