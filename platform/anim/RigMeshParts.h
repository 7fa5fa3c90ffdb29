#pragma once
// The renderer's parts for the humanoid rig: each HumanoidRig::Part becomes a child node of
// its bone (named after the part) with a MeshRenderer of the matching procedural shape and
// a flat-coloured material. Pass MeshPartFactory() to HumanoidRig::Build. Built only when
// the renderer is part of the build (arena_render).
#include "platform/anim/HumanoidRig.h"

namespace arena {

class RigMeshParts {
 public:
  // emissiveScale adds a share of each part's colour as glow (0: none).
  static HumanoidRig::PartFactory MeshPartFactory(float emissiveScale = 0.0f);
};

}  // namespace arena
