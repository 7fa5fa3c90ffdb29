/*
 * Advances the active animators and poses them, less often for those culled by screen size that
 * look small or lie out of view. AfterUpdate advances an animator first, then turns the share of
 * view height its figure covers into a number of frames between poses. State times, events and
 * transitions thus move on even in a frame whose pose is skipped. The camera views are gathered
 * when the first such animator needs them and shared by the rest of the call.
 */
#include "platform/anim/AnimationService.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"

namespace arena {
namespace {

// A live camera as the posing rate sees it, taken once per frame.
struct View {
  Frustum frustum;
  glm::vec3 position{0.0f}, forward{0.0f, 0.0f, 1.0f};
  bool orthographic = false;
  // Share of the target's height that one metre covers (at one metre's depth when in
  // perspective).
  float sharePerMetre = 0.0f;
  int cullingMask = ~0;
  // Layers outside 0 to 31 have no bit in the mask and count as drawn; testing for them first also
  // keeps the shift in range.
  bool DrawsLayer(int layer) const { return layer < 0 || layer > 31 || (cullingMask >> layer) & 1; }
};

std::vector<View> Views() {
  std::vector<View> views;
  for (const Camera* camera : Camera::AllInDrawOrder()) {
    const Node* node = camera->GetNode();
    View v;
    v.frustum = camera->ViewFrustum();
    v.position = node->Position();
    v.forward = node->Forward();
    v.orthographic = camera->orthographic;
    const float viewHeight = static_cast<float>(camera->PixelRect().w);
    const float targetHeight = static_cast<float>(std::max(1, camera->TargetSize().y));
    const float spanAtOne = camera->orthographic
                                ? 2.0f * std::max(std::abs(camera->orthographicSize), 1e-6f)
                                : 2.0f * std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) * 0.5f);
    // A perspective view of the target's full height at 60 degrees spans 2 * tan(30) = 1.155 m at
    // one metre, giving 0.866 per metre; a view of half that height gives 0.433.
    v.sharePerMetre = viewHeight / targetHeight / spanAtOne;
    v.cullingMask = camera->cullingMask;
    views.push_back(v);
  }
  return views;
}

// The largest share of a view's height the animator's figure covers (0: in no view).
float ScreenShare(const Animator& animator, const std::vector<View>& views) {
  const Node* node = animator.GetNode();
  const glm::mat4& toWorld = node->LocalToWorld();
  const glm::vec3 centre(toWorld * glm::vec4(animator.cullingCentre, 1.0f));
  const glm::vec3 scale = node->LossyScale();
  const float radius = animator.cullingRadius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  const Mesh::Bounds box{centre - glm::vec3(radius), centre + glm::vec3(radius)};
  float best = 0.0f;
  for (const View& v : views) {
    if (!v.DrawsLayer(node->Layer()) || !v.frustum.Intersects(box)) continue;
    // Depth goes no lower than the radius, so a camera close to or inside the figure does not blow
    // the share up. A radius of 1 at depth 10 with 0.866 per metre gives 0.173.
    const float depth = v.orthographic ? 1.0f : std::max(glm::dot(centre - v.position, v.forward), radius);
    best = std::max(best, 2.0f * radius * v.sharePerMetre / depth);
  }
  return best;
}

}  // namespace

void AnimationService::AfterUpdate(float deltaTime) {
  // Handlers may hide, destroy or create animators: walk a snapshot of handles.
  std::vector<Ref<Animator>> animators;
  for (Animator* a : Animator::LiveAnimators()) animators.emplace_back(a);
  std::vector<View> views;
  bool viewsTaken = false;
  for (const Ref<Animator>& ref : animators) {
    Animator* a = ref.Get();
    if (!a || !a->IsActiveAndEnabled()) continue;
    a->Advance(deltaTime);
    // A handler called by Advance may have disabled this animator.
    if (!a->IsActiveAndEnabled()) continue;
    if (a->culling == Animator::Culling::ByScreenSize) {
      if (!viewsTaken) {
        views = Views();
        viewsTaken = true;
      }
      if (!a->PoseDue(Animator::PoseInterval(ScreenShare(*a, views)))) continue;
    }
    a->ApplyPose();
  }
}

}  // namespace arena
