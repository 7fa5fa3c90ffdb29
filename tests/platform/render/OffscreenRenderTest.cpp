// The renderer drawing real scenes offscreen, checked by pixels with a tolerance.
#include <SDL2/SDL.h>

#include "RenderTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace arena::test {
namespace {

Camera* AddCamera(const glm::vec3& position, const glm::vec3& target, const glm::vec4& background = {0, 0, 0, 1}) {
  Node* node = Node::Create("Camera");
  node->SetPosition(position);
  node->LookAt(target);
  Camera* camera = node->AddComponent<Camera>();
  camera->backgroundColor = background;
  return camera;
}

Light* AddLight(const glm::vec3& euler) {
  Node* node = Node::Create("Sun");
  node->SetEulerAngles(euler);
  return node->AddComponent<Light>();
}

MeshRenderer* AddMesh(std::shared_ptr<Mesh> mesh, const glm::vec3& position, const glm::vec4& color = glm::vec4(1),
                      const glm::vec3& euler = {}) {
  Node* node = Node::Create("Mesh");
  node->SetPosition(position);
  node->SetEulerAngles(euler);
  Material m;
  m.color = color;
  return node->AddComponent<MeshRenderer>(std::move(mesh), m);
}

glm::ivec2 ScreenOf(const Camera* camera, const glm::vec3& world) {
  const glm::vec3 p = camera->WorldToScreenPoint(world);
  return {int(p.x), int(p.y)};
}

TEST_F(OffscreenTest, Context_IsOpenGlEs3UnderTheOffscreenDriver) {
  ASSERT_NE(Service()->GetWindow(), nullptr);
  EXPECT_EQ(Service()->GetWindow()->GlVersion().rfind("OpenGL ES 3", 0), 0u) << Service()->GetWindow()->GlVersion();
  int profile = 0, major = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_ES);
  EXPECT_EQ(major, 3);
  EXPECT_EQ(Service()->FrameSize(), glm::ivec2(kWidth, kHeight));
}

TEST_F(OffscreenTest, Lighting_TheSideFacingTheSunIsBrighter) {
  Camera* camera = nullptr;
  Build([&] {
    camera = AddCamera({0, 0, -5}, {0, 0, 0});
    AddLight({0, -100, 0});  // travels towards -X (and a little +Z): lights faces turned to +X
    RenderSettings::fog = false;
    AddMesh(Mesh::Box({2, 2, 2}), {0, 0, 0}, glm::vec4(0.8f, 0.8f, 0.8f, 1), {0, 45, 0});
  });
  const auto& px = Frame();
  const glm::ivec2 left = ScreenOf(camera, {-0.6f, 0, -0.9f}), right = ScreenOf(camera, {0.6f, 0, -0.9f});
  const float lit = Luma(Patch(px, right.x, right.y)), unlit = Luma(Patch(px, left.x, left.y));
  EXPECT_GT(lit, unlit + 0.25f) << "lit " << lit << " unlit " << unlit;
  EXPECT_GT(unlit, 0.1f) << "the ambient light keeps the far side visible";
}

}  // namespace
}  // namespace arena::test
