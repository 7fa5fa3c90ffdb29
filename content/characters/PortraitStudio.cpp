/*
 * Sets up one booth per character, each holding a posed model and its own camera, and returns the
 * render-target ids in character order. The cameras are queued on a single StaggeredCameras
 * component on the studio node. OwnedPictures destroys whatever ids have been placed in its list.
 */
#include "content/characters/PortraitStudio.h"

#include <string>

#include "content/characters/CharacterModels.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/StaggeredCameras.h"
#include "platform/render/Textures.h"

namespace arena {

std::vector<uint32_t> PortraitStudio::Build(Node* studio) {
  std::vector<uint32_t> pictures;
  auto* rollout = studio->AddComponent<StaggeredCameras>();
  rollout->perFrame = 2;
  for (int id = 0; id < CharacterModels::kCount; ++id) {
    Node* booth = Node::Create("Avatar" + std::to_string(id), studio);
    booth->SetLocalPosition({id * 6.0f, 0, 0});
    Node* model = Node::Create("Pose", booth);
    model->SetEulerAngles({0, 160.0f, 0});
    CharacterModels::BuildCharacterModel(id, model);
    Node* lens = Node::Create("Camera", booth);
    const float head = CharacterModels::Height(id);
    // Both heights scale with the model: a head at 2.0 puts the lens at 1.72, aimed slightly down
    // at 1.56.
    lens->SetLocalPosition({0, head * 0.86f, -2.6f});
    lens->LookAt(booth->Position() + glm::vec3(0, head * 0.78f, 0));
    auto* camera = lens->AddComponent<Camera>();
    camera->fieldOfView = 30.0f;
    camera->backgroundColor = {0.16f, 0.20f, 0.34f, 1.0f};
    camera->allowPostProcessing = false;
    camera->depth = -10.0f;
    camera->targetTexture = Textures::CreateRenderTarget(kPictureSize, kPictureSize);
    // Left disabled so that the queue, not creation, decides when it starts drawing.
    camera->SetEnabled(false);
    rollout->cameras.push_back(camera);
    pictures.push_back(camera->targetTexture);
  }
  return pictures;
}

void OwnedPictures::OnDestroy() {
  for (uint32_t picture : pictures) Textures::Destroy(picture);
  pictures.clear();
}

}  // namespace arena
