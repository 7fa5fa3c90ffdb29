#pragma once
// Simulates every live ParticleSystem once per frame by the scaled frame time, after the
// animation service has posed the rigs (effects parented to a hand follow the swing), and
// hands the frame's billboards to the renderer.
#include <functional>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/render/Billboard.h"

namespace arena {

class ParticleService : public EngineService {
 public:
  using BillboardSink = std::function<void(const std::vector<Billboard>&)>;

  const char* ServiceName() const override { return "particles"; }
  int Priority() const override { return -5; }
  void AfterUpdate(float deltaTime) override;

  // Where the frame's billboards go instead of the renderer's SubmitBillboards (the
  // default when the renderer is in the build).
  void SetBillboardSink(BillboardSink sink) { sink_ = std::move(sink); }
  // The billboards of the last frame (tests, screenshots).
  const std::vector<Billboard>& LastBillboards() const { return billboards_; }

 private:
  BillboardSink sink_;
  std::vector<Billboard> billboards_;
};

}  // namespace arena
