// The engine services behind FighterPlatform, one block per engine layer.
#include "fighters/FighterPlatform.h"

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

#include "platform/fx/ParticleSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace arena {
namespace {
// Folds two absences into one: a null node and a node without the component both give nullptr, so
// the callers below need a single check before they act.
template <class T>
T* On(Node* node) {
  return node ? node->GetComponent<T>() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- rigid body
glm::vec3 FighterPlatform::Velocity(Node* body) {
  Rigidbody* rb = On<Rigidbody>(body);
  // A missing body reads the same as one at rest.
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
// Acts on exactly the collider given, whereas SetVolumeEnabled looks one up on the node.
// Player::TakeEnemyStrike needs this form to close the very volume that touched the fighter.
void FighterPlatform::SetColliderEnabled(Collider* collider, bool enabled) {
  if (collider) collider->SetEnabled(enabled);
}
bool FighterPlatform::ColliderEnabled(Collider* collider) { return collider && collider->Enabled(); }
Node* FighterPlatform::ColliderNode(Collider& collider) { return collider.GetNode(); }

// ---------------------------------------------------------------- rendering
bool FighterPlatform::VisibleToAnyCamera(Node* node) {
  if (!node) return false;
  // One visible mesh anywhere in the subtree is enough. A node without mesh renderers counts as
  // unseen.
  for (MeshRenderer* r : node->GetComponentsInChildren<MeshRenderer>())
    if (r->IsVisible()) return true;
  return false;
}
void FighterPlatform::SetOrthographicSize(Node* cameraNode, float size) {
  if (Camera* c = On<Camera>(cameraNode)) c->orthographicSize = size;
}
float FighterPlatform::FieldOfView(Node* cameraNode) {
  Camera* c = On<Camera>(cameraNode);
  // Zero here means that there is no camera, so a caller that computes from the result has to tell
  // it apart from a real angle.
  return c ? c->fieldOfView : 0.0f;
}
void FighterPlatform::SetFieldOfView(Node* cameraNode, float degrees) {
  if (Camera* c = On<Camera>(cameraNode)) c->fieldOfView = degrees;
}
// This setting is global and takes no camera or node.
void FighterPlatform::SetShadowDistance(float distance) { RenderSettings::shadowDistance = distance; }

// ---------------------------------------------------------------- particle effects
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
  // A node without a particle system counts as stopped, although ParticlesPlaying answers false
  // for it too. Player::PlayWaveEffect relies on this: an effect whose particles sit only on its
  // children can still be started.
  return !p || p->IsStopped();
}

// ---------------------------------------------------------------- interface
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
void FighterPlatform::SetFittedText(Node* label, const std::string& text, float& fontSize, float margin) {
  Label* l = On<Label>(label);
  if (!l) return;
  // The caller keeps fontSize between calls. Reading the label only while it is 0 means that a
  // short name after a long one starts again from the full size, not from the shrunken one.
  if (fontSize <= 0) fontSize = l->FontSize();
  l->SetFontSize(fontSize);
  l->SetText(text);
  // Measured only after size and text are set, because the preferred width depends on both.
  const float room = l->Rect().width - 2.0f * margin, wide = l->PreferredSize().x;
  // Shrinks in proportion: a text 250 wide at size 30 with room for 200 is set at 24. When the
  // margins use up the whole rect, room is not positive and the size is left alone.
  if (wide > room && room > 0) l->SetFontSize(fontSize * room / wide);
}
void FighterPlatform::SetSize(Node* rect, float width, float height) {
  if (RectTransform* r = On<RectTransform>(rect)) {
    r->SetWidth(width);
    r->SetHeight(height);
  }
}
void FighterPlatform::SetImage(Node* image, int picture, const glm::vec4& colour) {
  if (Image* i = On<Image>(image)) {
    // A picture of 0 or less keeps the texture already there, and only the colour is applied.
    if (picture > 0) i->SetTexture(static_cast<uint32_t>(picture));
    i->SetColor(colour);
  }
}
void FighterPlatform::OnClick(Node* button, std::function<void()> listener) {
  // Replacing keeps a control that is bound again, for example by a new fighter, from also firing
  // the earlier listener.
  if (Button* b = On<Button>(button)) b->onClick.ReplaceListeners(std::move(listener));
}
glm::vec2 FighterPlatform::StickValue(Node* stick) {
  Joystick* j = On<Joystick>(stick);
  // A stick that is switched off reads as centred whatever value it holds, so hiding it cannot
  // leave a fighter running.
  return j && j->IsActiveAndEnabled() ? j->Value() : glm::vec2(0.0f);
}

// Adds the event component on first use, so an authored control needs none of its own. Both
// functions are called without a check and must not be empty.
void FighterPlatform::OnPressRelease(Node* control, std::function<void()> press, std::function<void()> release) {
  if (!control) return;
  PointerEvents* events = On<PointerEvents>(control);
  if (!events) events = control->AddComponent<PointerEvents>();
  events->onPointerDown.ReplaceListeners([press](const PointerEventData&) { press(); });
  events->onPointerUp.ReplaceListeners([release](const PointerEventData&) { release(); });
}

// ---------------------------------------------------------------- navigation
void FighterPlatform::SetAgentEnabled(Node* node, bool enabled) {
  if (NavMeshAgent* a = On<NavMeshAgent>(node)) a->SetEnabled(enabled);
}

}  // namespace arena
