#pragma once
// The few engine services a fighter, its effects and its camera use beyond the scene tree:
// rigid bodies, trigger volumes, renderer visibility, cameras, particle effects, interface
// fills, buttons and labels, navigation agents. Every call takes the node that carries the
// component and does nothing (or answers false / zero) when the node has none, so authored
// content may leave parts out.
#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace arena {

class Node;
class Collider;
class Button;
template <class T>
class Ref;

class FighterPlatform {
 public:
  // --- rigid body on the node ---
  static glm::vec3 Velocity(Node* body);
  static void SetVelocity(Node* body, const glm::vec3& velocity);
  static void AddForce(Node* body, const glm::vec3& force);
  static void SetKinematic(Node* body, bool kinematic);

  // --- trigger volumes ---
  // The box volume of a weapon, the capsule volume of a skill effect.
  static bool VolumeEnabled(Node* owner);
  static void SetVolumeEnabled(Node* owner, bool enabled);
  static void SetColliderEnabled(Collider* collider, bool enabled);
  static bool ColliderEnabled(Collider* collider);
  static Node* ColliderNode(Collider& collider);

  // --- rendering ---
  // The renderer on the node (or under it) is inside some live camera's view.
  static bool VisibleToAnyCamera(Node* node);
  static void SetOrthographicSize(Node* cameraNode, float size);
  static float FieldOfView(Node* cameraNode);
  static void SetFieldOfView(Node* cameraNode, float degrees);
  static void SetShadowDistance(float distance);

  // --- particle effects on the node ---
  static void PlayParticles(Node* node);
  static void StopParticles(Node* node);
  static bool ParticlesPlaying(Node* node);
  static bool ParticlesStopped(Node* node);

  // --- interface ---
  // The node of a button (nullptr when none).
  static Node* ButtonNode(const Ref<Button>& button);
  static void SetFill(Node* image, float amount);
  // Where the on-screen thumb stick on `stick` points (x right, y forward); zero when it is
  // hidden, absent or let go.
  static glm::vec2 StickValue(Node* stick);
  static float Fill(Node* image);
  static bool Interactable(Node* button);
  static void SetInteractable(Node* button, bool interactable);
  static void SetText(Node* label, const std::string& text);
  // Writes text at fontSize (the label's own size, read into fontSize while it is 0), set
  // smaller when needed so that its line stays margin units inside each side of the label's
  // rect (the text is never cut).
  static void SetFittedText(Node* label, const std::string& text, float& fontSize, float margin);
  static void SetSize(Node* rect, float width, float height);
  static void SetImage(Node* image, int picture, const glm::vec4& colour);
  // Replaces the click listeners of a button, and the press/release listeners of a control.
  static void OnClick(Node* button, std::function<void()> listener);
  static void OnPressRelease(Node* control, std::function<void()> press, std::function<void()> release);

  // --- navigation agent ---
  static void SetAgentEnabled(Node* node, bool enabled);
};

}  // namespace arena
