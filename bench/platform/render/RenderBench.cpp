// render_bench: one frame of a 500-mesh scene with shadows, drawn offscreen.
// Prints draw calls, triangles and the renderer's CPU time per frame (the time spent
// issuing the frame; with llvmpipe the driver rasterises on other threads, so the figure
// with glFinish is printed as well).
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderSettings.h"

using namespace arena;

namespace {

void BuildScene(bool post) {
  Node* cam = Node::Create("Camera");
  cam->SetPosition({0, 18, -32});
  cam->LookAt({0, 0, 4});
  cam->AddComponent<Camera>()->farClipPlane = 300;
  Node* sun = Node::Create("Sun");
  sun->SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  Material floor;
  floor.color = {0.5f, 0.7f, 0.4f, 1};
  Node::Create("Floor")->AddComponent<MeshRenderer>(Mesh::Plane({120, 120}), floor);
  // The props share these four meshes through shared_ptr, so 499 renderers refer to only four sets
  // of geometry.
  const std::shared_ptr<Mesh> shapes[] = {Mesh::Box(), Mesh::Capsule(0.4f, 1.6f), Mesh::Sphere(0.5f),
                                          Mesh::Cylinder(0.4f, 1.2f)};
  for (int i = 0; i < 499; ++i) {  // plus the floor: 500 meshes
    Node* n = Node::Create("Prop");
    // Lays the props out in rows of 25 along x. The last one, i = 498, falls in column 23 of row
    // 19, at x = 23.6 and z = 29.8.
    n->SetPosition({float(i % 25) * 2.2f - 27, 0.8f, float(i / 25) * 2.2f - 12});
    n->SetEulerAngles({0, float(i * 37 % 360), 0});
    Material m;
    // Seven reds and five blues give 35 colours. Since 4, 5 and 7 share no factor, a pairing of
    // shape and colour recurs only every 140 props.
    m.color = {0.3f + 0.7f * float(i % 7) / 7, 0.4f, 0.3f + 0.7f * float(i % 5) / 5, 1};
    n->AddComponent<MeshRenderer>(shapes[i % 4], m);
  }
  if (post) {
    auto* v = Node::Create("Post")->AddComponent<PostProcessVolume>();
    v->vignette.enabled = v->bloom.enabled = v->ambientOcclusion.enabled = true;
  }
}

struct Figures {
  Renderer::FrameStats stats;
  double medianCpuMs = 0;
  double medianFinishedMs = 0;
};

// Runs five frames more than asked and drops those, then takes the medians of the rest. frames
// must be at least 1, or the indexing below would read empty vectors; main clamps it. The returned
// stats are those of the last frame, not an average.
Figures Measure(RenderService& service, Engine& engine, int frames) {
  std::vector<double> cpu, finished;
  Figures f;
  for (int i = 0; i < frames + 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    // The fixed step makes each frame advance the scene equally, however long it took to draw.
    engine.RunFrame(1.0f / 60.0f);
    // Blocks until the GL has completed all issued commands, so ms also covers work the driver
    // does after the calls return.
    glFinish();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (i < 5) continue;  // warm-up: uploads and shader compilation
    f.stats = Renderer::LastFrameStats();
    cpu.push_back(f.stats.cpuMilliseconds);
    finished.push_back(ms);
  }
  std::sort(cpu.begin(), cpu.end());
  std::sort(finished.begin(), finished.end());
  // With an even count this is the upper of the two middle values: for 30 frames, index 15, the
  // 16th smallest.
  f.medianCpuMs = cpu[cpu.size() / 2];
  f.medianFinishedMs = finished[finished.size() / 2];
  (void)service;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a driver already set in the environment. This has to come before the
  // window is created, because SDL reads the variable when its video starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // atoi gives 0 for text that is not a number, which becomes one frame.
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  Window::Options options;
  options.width = 1280;
  options.height = 720;
  // With vsync on, waiting for the display could be counted in the finished time.
  options.vsync = false;
  std::string error;
  auto service = RenderService::CreateWindowed(options, &error);
  if (!service) {
    std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return 1;
  }
  struct Run {
    const char* name;
    RenderSettings::Shadows shadows;
    int samples;
    bool post;
  };
  const Run runs[] = {{"500 meshes, soft shadows", RenderSettings::Shadows::All, 0, false},
                      {"500 meshes, hard shadows", RenderSettings::Shadows::HardOnly, 0, false},
                      {"500 meshes, no shadows", RenderSettings::Shadows::Off, 0, false},
                      {"500 meshes, soft shadows, 4x MSAA, AO+bloom+vignette", RenderSettings::Shadows::All, 4, true}};
  std::printf("1280x720, %s, median of %d frames\n", service->GetWindow()->GlVersion().c_str(), frames);
  std::printf("%-55s %6s %8s %9s %9s %12s\n", "scene", "draws", "tris", "casters", "cpu ms", "finished ms");
  for (const Run& run : runs) {
    Engine engine;
    engine.AddService(service.get());
    // The settings are static and outlive the engine, so each run starts from the defaults before
    // applying its own.
    RenderSettings::Reset();
    RenderSettings::shadows = run.shadows;
    RenderSettings::antiAliasing = run.samples;
    Scene::RegisterScene("Bench", [&] { BuildScene(run.post); });
    engine.LoadSceneNow("Bench");
    const Figures f = Measure(*service, engine, frames);
    std::printf("%-55s %6d %8d %9d %9.2f %12.2f\n", run.name, f.stats.drawCalls, f.stats.triangles,
                f.stats.shadowCasters, f.medianCpuMs, f.medianFinishedMs);
    // Clears the nodes while the service is still registered and the engine alive, and leaves
    // nothing of this scene for the next run to draw.
    Scene::DestroyEverything();
    engine.RemoveService(service.get());
  }
  service.release();  // the GL driver stays loaded until exit (see Window.cpp)
  return 0;
}
