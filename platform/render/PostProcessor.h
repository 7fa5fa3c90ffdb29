#pragma once
// The post-processing passes of one camera: ambient occlusion (half size), bloom and the
// depth-of-field blur (quarter size), a composite pass (motion blur, occlusion, depth of
// field, bloom) and a final pass (chromatic aberration, vignette) into the camera's
// viewport. With no volume it is a plain copy. Needs a current GL context.
#include <map>
#include <string>
#include <utility>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/render/GlProgram.h"
#include "platform/render/GlTarget.h"

namespace arena {

class PostProcessVolume;

class PostProcessor {
 public:
  struct Input {
    GLuint color = 0;  // the resolved scene
    GLuint depth = 0;  // its depth texture
    int width = 0;
    int height = 0;
    glm::mat4 projection{1.0f};
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    bool orthographic = false;
    glm::mat4 reproject{1.0f};                  // this frame's clip space -> last frame's (motion blur)
    const PostProcessVolume* volume = nullptr;  // nullptr: copy only
  };
  struct Output {
    GLuint fbo = 0;
    glm::ivec4 viewport{0};  // GL viewport (bottom-left origin)
    bool blend = false;      // blend over what is there by the scene's alpha
    bool flipY = false;      // write the picture upside down (into textures, top row first)
  };

  ~PostProcessor();
  bool Init(GLuint emptyVao, std::string* error);
  // Returns the number of draw calls made.
  int Run(const Input& input, const Output& output);
  // Frees the targets of sizes not used since the last call.
  void EndFrame();

 private:
  struct Targets {
    GlTarget ao, quarterA, quarterB, bloom, blur, mid;
    bool used = true;
  };
  Targets& TargetsFor(int w, int h);
  void Pass(GlProgram& program, const GlTarget* target, const glm::ivec4& viewport);
  int Blur(GlTarget& source, GlTarget& scratch, float spread, int iterations);

  GLuint emptyVao_ = 0;
  GlProgram ao_, down_, blur_, composite_, final_;
  std::map<std::pair<int, int>, Targets> targets_;
};

}  // namespace arena
