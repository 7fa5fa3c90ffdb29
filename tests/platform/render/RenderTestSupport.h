#pragma once
// Offscreen rendering for tests: one ES 3.0 window under SDL_VIDEODRIVER=offscreen for the
// whole test program, a fresh engine and scene per test, and pixel helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Textures.h"

namespace arena::test {

class OffscreenTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 192;
  static constexpr int kHeight = 128;

  // Kept for the whole program and never closed: unloading the GL driver at exit would
  // leave its allocations unreachable for the leak checker.
  static RenderService* Service() {
    static RenderService* service = [] {
      setenv("SDL_VIDEODRIVER", "offscreen", 0);
      Window::Options o;
      o.width = kWidth;
      o.height = kHeight;
      std::string error;
      auto s = RenderService::CreateWindowed(o, &error);
      if (!s) ADD_FAILURE() << error;
      return s.release();
    }();
    return service;
  }

 protected:
  void SetUp() override {
    RenderSettings::Reset();
    ASSERT_NE(Service(), nullptr);
    Service()->SetKeepFramePixels(true);
    engine.AddService(Service());
  }
  void TearDown() override {
    Scene::DestroyEverything();
    if (Service()) engine.RemoveService(Service());
    RenderSettings::Reset();
  }
  // Builds a scene from the builder and loads it.
  void Build(const std::function<void()>& builder) {
    static int count = 0;
    const std::string name = "RenderTestScene" + std::to_string(++count);
    Scene::RegisterScene(name, builder);
    engine.LoadSceneNow(name);
  }
  // Runs frames and returns the last one's pixels (RGBA8, top row first).
  const std::vector<uint8_t>& Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(1.0f / 60.0f);
    return Service()->KeptPixels();
  }
  static glm::vec3 Pixel(const std::vector<uint8_t>& px, int x, int y, int width = kWidth) {
    const size_t i = (size_t(y) * width + x) * 4;
    return glm::vec3(px[i], px[i + 1], px[i + 2]) / 255.0f;
  }
  // Mean over a small square around (x, y).
  static glm::vec3 Patch(const std::vector<uint8_t>& px, int x, int y, int radius = 2, int width = kWidth,
                         int height = kHeight) {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        const int sx = glm::clamp(x + dx, 0, width - 1), sy = glm::clamp(y + dy, 0, height - 1);
        sum += Pixel(px, sx, sy, width);
        ++n;
      }
    return sum / float(n);
  }
  static float Luma(const glm::vec3& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
  // Mean absolute difference of two frames, 0..1.
  static float Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 1.0f;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
      if (i % 4 != 3) sum += std::abs(int(a[i]) - int(b[i]));
    return float(sum / (a.size() * 0.75) / 255.0);
  }

  Engine engine;
};

}  // namespace arena::test
