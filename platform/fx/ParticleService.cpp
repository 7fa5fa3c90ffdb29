/*
 * Advances the live particle systems, then gathers their billboards into one list for the sink or,
 * without one, the renderer.
 */
#include "platform/fx/ParticleService.h"

#include "platform/core/Object.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace arena {

void ParticleService::AfterUpdate(float deltaTime) {
  // Stop actions hide or destroy systems mid-walk: walk a snapshot of handles.
  std::vector<Ref<ParticleSystem>> systems;
  for (ParticleSystem* p : ParticleSystem::LiveSystems()) systems.emplace_back(p);
  for (const auto& ref : systems)
    if (ParticleSystem* p = ref.Get(); p && p->IsActiveAndEnabled()) p->Simulate(deltaTime);
  billboards_.clear();
  // Handles are resolved again, since the first walk may have destroyed or hidden a system.
  for (const auto& ref : systems)
    if (ParticleSystem* p = ref.Get(); p && p->IsActiveAndEnabled()) p->AppendBillboards(billboards_);
  if (sink_) {
    // Called even with an empty list, unlike the renderer.
    sink_(billboards_);
    return;
  }
  if (!billboards_.empty()) Renderer::SubmitBillboards(billboards_);
}

}  // namespace arena
