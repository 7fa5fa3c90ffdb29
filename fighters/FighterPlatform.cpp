// The engine services behind FighterPlatform. Each block joins once its engine layer is in
// the build (HAVE_ARENA_<LAYER>); without it the calls do nothing and queries answer false
// or zero, so the rules can run in a scene that has only the core.
#include "fighters/FighterPlatform.h"

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

#if HAVE_ARENA_PHYSICS
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#endif
#if HAVE_ARENA_RENDER
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#endif
#if HAVE_ARENA_UI
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#endif
#if HAVE_ARENA_FX
#include "platform/fx/ParticleSystem.h"
#endif
#if HAVE_ARENA_NAV
#include "platform/nav/NavMeshAgent.h"
#endif

namespace arena {
namespace {
template <class T>
T* On(Node* node) {
  return node ? node->GetComponent<T>() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- rigid body
#if HAVE_ARENA_PHYSICS
glm::vec3 FighterPlatform::Velocity(Node* body) {
  Rigidbody* rb = On<Rigidbody>(body);
  return rb ? rb->Velocity() : glm::vec3(0.0f);
}
void FighterPlatform::SetVelocity(Node* body, const glm::vec3& velocity) {
  if (Rigidbody* rb = On<Rigidbody>(body)) rb->SetVelocity(velocity);
}
void FighterPlatform::AddForce(Node* body, const glm::vec3& force) {
  if (Rigidbody* rb = On<Rigidbody>(body)) rb->AddForce(force, ForceMode::Force);
}
void FighterPlatform::SetKinematic(Node* body, bool kinematic) {
  if (Rigidbody* rb = On<Rigidbody>(body)) rb->SetKinematic(kinematic);
}
bool FighterPlatform::VolumeEnabled(Node* owner) {
  Collider* c = On<Collider>(owner);
  return c && c->Enabled();
}
void FighterPlatform::SetVolumeEnabled(Node* owner, bool enabled) {
  if (Collider* c = On<Collider>(owner)) c->SetEnabled(enabled);
}
void FighterPlatform::SetColliderEnabled(Collider* collider, bool enabled) {
  if (collider) collider->SetEnabled(enabled);
}
bool FighterPlatform::ColliderEnabled(Collider* collider) { return collider && collider->Enabled(); }
Node* FighterPlatform::ColliderNode(Collider& collider) { return collider.GetNode(); }
#else
glm::vec3 FighterPlatform::Velocity(Node*) { return glm::vec3(0.0f); }
void FighterPlatform::SetVelocity(Node*, const glm::vec3&) {}
void FighterPlatform::AddForce(Node*, const glm::vec3&) {}
void FighterPlatform::SetKinematic(Node*, bool) {}
bool FighterPlatform::VolumeEnabled(Node*) { return false; }
void FighterPlatform::SetVolumeEnabled(Node*, bool) {}
void FighterPlatform::SetColliderEnabled(Collider*, bool) {}
bool FighterPlatform::ColliderEnabled(Collider*) { return false; }
Node* FighterPlatform::ColliderNode(Collider&) { return nullptr; }
#endif

// ---------------------------------------------------------------- rendering
#if HAVE_ARENA_RENDER
bool FighterPlatform::VisibleToAnyCamera(Node* node) {
  if (!node) return false;
  for (MeshRenderer* r : node->GetComponentsInChildren<MeshRenderer>())
    if (r->IsVisible()) return true;
  return false;
}
void FighterPlatform::SetOrthographicSize(Node* cameraNode, float size) {
  if (Camera* c = On<Camera>(cameraNode)) c->orthographicSize = size;
}
float FighterPlatform::FieldOfView(Node* cameraNode) {
  Camera* c = On<Camera>(cameraNode);
  return c ? c->fieldOfView : 0.0f;
}
void FighterPlatform::SetFieldOfView(Node* cameraNode, float degrees) {
  if (Camera* c = On<Camera>(cameraNode)) c->fieldOfView = degrees;
}
void FighterPlatform::SetShadowDistance(float distance) { RenderSettings::shadowDistance = distance; }
#else
bool FighterPlatform::VisibleToAnyCamera(Node*) { return false; }
void FighterPlatform::SetOrthographicSize(Node*, float) {}
float FighterPlatform::FieldOfView(Node*) { return 0.0f; }
void FighterPlatform::SetFieldOfView(Node*, float) {}
void FighterPlatform::SetShadowDistance(float) {}
#endif

// ---------------------------------------------------------------- particle effects
#if HAVE_ARENA_FX
void FighterPlatform::PlayParticles(Node* node) {
  if (ParticleSystem* p = On<ParticleSystem>(node)) p->Play();
}
void FighterPlatform::StopParticles(Node* node) {
  if (ParticleSystem* p = On<ParticleSystem>(node)) p->Stop();
}
bool FighterPlatform::ParticlesPlaying(Node* node) {
  ParticleSystem* p = On<ParticleSystem>(node);
  return p && p->IsPlaying();
}
bool FighterPlatform::ParticlesStopped(Node* node) {
  ParticleSystem* p = On<ParticleSystem>(node);
  return !p || p->IsStopped();
}
#else
void FighterPlatform::PlayParticles(Node*) {}
void FighterPlatform::StopParticles(Node*) {}
bool FighterPlatform::ParticlesPlaying(Node*) { return false; }
bool FighterPlatform::ParticlesStopped(Node*) { return true; }
#endif

// ---------------------------------------------------------------- interface
#if HAVE_ARENA_UI
Node* FighterPlatform::ButtonNode(const Ref<Button>& button) {
  Button* b = button.Get();
  return b ? b->GetNode() : nullptr;
}
void FighterPlatform::SetFill(Node* image, float amount) {
  if (Image* i = On<Image>(image)) i->SetFillAmount(amount);
}
float FighterPlatform::Fill(Node* image) {
  Image* i = On<Image>(image);
  return i ? i->FillAmount() : 0.0f;
}
bool FighterPlatform::Interactable(Node* button) {
  Selectable* s = On<Selectable>(button);
  return s && s->Interactable();
}
void FighterPlatform::SetInteractable(Node* button, bool interactable) {
  if (Selectable* s = On<Selectable>(button)) s->SetInteractable(interactable);
}
void FighterPlatform::SetText(Node* label, const std::string& text) {
  if (Label* l = On<Label>(label)) l->SetText(text);
}
void FighterPlatform::SetSize(Node* rect, float width, float height) {
  if (RectTransform* r = On<RectTransform>(rect)) {
    r->SetWidth(width);
    r->SetHeight(height);
  }
}
void FighterPlatform::SetImage(Node* image, int picture, const glm::vec4& colour) {
  if (Image* i = On<Image>(image)) {
    if (picture > 0) i->SetTexture(static_cast<uint32_t>(picture));
    i->SetColor(colour);
  }
}
void FighterPlatform::OnClick(Node* button, std::function<void()> listener) {
  if (Button* b = On<Button>(button)) b->onClick.ReplaceListeners(std::move(listener));
}
void FighterPlatform::OnPressRelease(Node* control, std::function<void()> press, std::function<void()> release) {
  if (!control) return;
  PointerEvents* events = On<PointerEvents>(control);
  if (!events) events = control->AddComponent<PointerEvents>();
  events->onPointerDown.ReplaceListeners([press](const PointerEventData&) { press(); });
  events->onPointerUp.ReplaceListeners([release](const PointerEventData&) { release(); });
}
#else
Node* FighterPlatform::ButtonNode(const Ref<Button>&) { return nullptr; }
void FighterPlatform::SetFill(Node*, float) {}
float FighterPlatform::Fill(Node*) { return 0.0f; }
bool FighterPlatform::Interactable(Node*) { return false; }
void FighterPlatform::SetInteractable(Node*, bool) {}
void FighterPlatform::SetText(Node*, const std::string&) {}
void FighterPlatform::SetSize(Node*, float, float) {}
void FighterPlatform::SetImage(Node*, int, const glm::vec4&) {}
void FighterPlatform::OnClick(Node*, std::function<void()>) {}
void FighterPlatform::OnPressRelease(Node*, std::function<void()>, std::function<void()>) {}
#endif

// ---------------------------------------------------------------- navigation
#if HAVE_ARENA_NAV
void FighterPlatform::SetAgentEnabled(Node* node, bool enabled) {
  if (NavMeshAgent* a = On<NavMeshAgent>(node)) a->SetEnabled(enabled);
}
#else
void FighterPlatform::SetAgentEnabled(Node*, bool) {}
#endif

}  // namespace arena
