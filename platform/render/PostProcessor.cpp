/*
 * Turns a resolved scene and its depth texture into the final picture through a chain of
 * fullscreen draws. Run renders occlusion, bloom and blur into small targets as the volume asks,
 * merges them with the scene in a composite target, and draws the last result into the caller's
 * framebuffer. The targets are cached per picture size and shared by cameras of equal size, which
 * works because each Run finishes with them before the next begins. Init must come before Run, and
 * EndFrame after the frame's last Run.
 */
#include "platform/render/PostProcessor.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/PostProcessVolume.h"
#include "platform/render/Shaders.h"

namespace arena {
namespace {

// Leaves the given unit active, so a later plain glBindTexture would act on that unit.
void BindTexture(int unit, GLuint texture) {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, texture);
}

}  // namespace

// Frees GL objects, so the context must still be current when this runs.
PostProcessor::~PostProcessor() {
  for (auto& [size, t] : targets_)
    for (GlTarget* g : {&t.ao, &t.quarterA, &t.quarterB, &t.bloom, &t.blur, &t.mid}) g->Release();
}

// The result covers the final program alone; a failure in one of the others shows up later through
// Ready(), and Run then drops the effects that need it.
bool PostProcessor::Init(GLuint emptyVao, std::string* error) {
  emptyVao_ = emptyVao;
  using namespace shaders;
  // Every camera ends with the final pass; the effects' programs are built the first time
  // a volume turns an effect on.
  ao_.Define("ambient occlusion", kFullscreenVertex, kAmbientOcclusionFragment);
  down_.Define("downsample", kFullscreenVertex, kDownsampleFragment);
  blur_.Define("blur", kFullscreenVertex, kBlurFragment);
  composite_.Define("composite", kFullscreenVertex, kCompositeFragment);
  return final_.Build("final", kFullscreenVertex, kFinalFragment, error);
}

PostProcessor::Targets& PostProcessor::TargetsFor(int w, int h) {
  auto [it, added] = targets_.try_emplace({w, h});
  Targets& t = it->second;
  // Marks the size as wanted, so the next EndFrame keeps it.
  t.used = true;
  if (added) {
    // Sizes round down but stay at least 1: a 1281 x 3 picture gets 640 x 1 for the half size and
    // 320 x 1 for the quarter size.
    const int hw = std::max(w / 2, 1), hh = std::max(h / 2, 1);
    const int qw = std::max(w / 4, 1), qh = std::max(h / 4, 1);
    t.ao.Create(hw, hh);
    t.quarterA.Create(qw, qh);
    t.quarterB.Create(qw, qh);
    t.bloom.Create(qw, qh);
    t.blur.Create(qw, qh);
    t.mid.Create(w, h);
  }
  return t;
}

// A size used in this frame survives with its mark cleared; if no Run asks for it again, the next
// call frees it. Resizing a window therefore does not pile up targets of old sizes.
void PostProcessor::EndFrame() {
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (!it->second.used) {
      for (GlTarget* g : {&it->second.ao, &it->second.quarterA, &it->second.quarterB, &it->second.bloom,
                          &it->second.blur, &it->second.mid})
        g->Release();
      // erase returns the following entry, so the loop advances itself only in the other branch.
      it = targets_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

// Draws three vertices with no buffers, so the vertex shader has to place them itself. The caller
// must already have made the program current and set its uniforms. With a null target the
// framebuffer is left as bound, and only the viewport is set.
void PostProcessor::Pass(GlProgram& program, const GlTarget* target, const glm::ivec4& viewport) {
  (void)program;
  if (target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    glViewport(0, 0, target->width, target->height);
  } else {
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
  }
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Blurs horizontally into scratch, then vertically back into source, so the result always ends in
// source. Splitting the directions needs far fewer samples than a square kernel. The step is
// measured in source's texels, so scratch should have the same size. Two iterations return 4
// draws.
int PostProcessor::Blur(GlTarget& source, GlTarget& scratch, float spread, int iterations) {
  blur_.Use();
  glUniform1i(blur_.U("uSource"), 0);
  for (int i = 0; i < iterations; ++i) {
    BindTexture(0, source.texture);
    glUniform2f(blur_.U("uStep"), spread / source.width, 0.0f);
    Pass(blur_, &scratch, {});
    BindTexture(0, scratch.texture);
    glUniform2f(blur_.U("uStep"), 0.0f, spread / source.height);
    Pass(blur_, &source, {});
  }
  return iterations * 2;
}

// With every effect on, the count is 1 for occlusion, 5 each for bloom and depth of field, 1
// composite and 1 final, 13 in all; without a volume it is 1. Depth testing, depth writes, culling
// and the scissor test are left off, so whoever draws next must set what it needs.
int PostProcessor::Run(const Input& in, const Output& out) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_FALSE);
  int draws = 0;
  // A volume with all effects off counts as no volume, which avoids creating targets for it.
  const PostProcessVolume* v = in.volume && in.volume->AnyEffect() ? in.volume : nullptr;
  GLuint source = in.color;

  if (v) {
    Targets& t = TargetsFor(in.width, in.height);
    bool aoOn = v->ambientOcclusion.enabled, bloomOn = v->bloom.enabled;
    bool dofOn = v->depthOfField.enabled, motionOn = v->motionBlur.enabled;
    // An effect whose programs cannot be built is left out (the error is logged once).
    const bool composes = (aoOn || bloomOn || dofOn || motionOn) && composite_.Ready();
    // The switch is tested before Ready(), so a program is not asked for until its effect is on.
    // All four effects need the composite pass to reach the picture and are dropped without it.
    aoOn = aoOn && composes && ao_.Ready();
    bloomOn = bloomOn && composes && down_.Ready() && blur_.Ready();
    dofOn = dofOn && composes && down_.Ready() && blur_.Ready();
    motionOn = motionOn && composes;
    auto depthUniforms = [&](GlProgram& p) {
      glUniform1i(p.U("uDepth"), 1);
      glUniform4f(p.U("uProjInfo"), in.projection[0][0], in.projection[1][1], in.orthographic ? 1.0f : 0.0f, 0.0f);
      glUniform2f(p.U("uClip"), in.nearPlane, in.farPlane);
    };
    // Unit 1 is where depthUniforms points uDepth, so the depth texture has to be there before the
    // occlusion pass.
    BindTexture(1, in.depth);
    if (aoOn) {
      ao_.Use();
      depthUniforms(ao_);
      glUniform2f(ao_.U("uTexel"), 1.0f / in.width, 1.0f / in.height);
      glUniform1f(ao_.U("uRadius"), std::clamp(v->ambientOcclusion.radius, 0.05f, 5.0f));
      Pass(ao_, &t.ao, {});
      ++draws;
    }
    auto downsample = [&](GlTarget& target, float threshold) {
      down_.Use();
      BindTexture(0, in.color);
      glUniform1i(down_.U("uSource"), 0);
      glUniform2f(down_.U("uTexel"), 1.0f / in.width, 1.0f / in.height);
      glUniform1f(down_.U("uThreshold"), threshold);
      Pass(down_, &target, {});
      ++draws;
    };
    if (bloomOn) {
      downsample(t.bloom, std::clamp(v->bloom.threshold, 0.0f, 0.99f));
      draws += Blur(t.bloom, t.quarterA, 1.6f, 2);
    }
    if (dofOn) {
      // Bloom's threshold is clamped to 0..0.99, so -1 is a value that only this blur passes.
      downsample(t.blur, -1.0f);
      draws += Blur(t.blur, t.quarterB, 1.3f, 2);
    }
    // Tested again because unavailable programs may have cleared the flags. If none is left,
    // source stays the unprocessed scene and the final pass reads that.
    if (aoOn || bloomOn || dofOn || motionOn) {
      composite_.Use();
      depthUniforms(composite_);
      BindTexture(0, in.color);
      BindTexture(1, in.depth);
      BindTexture(2, t.ao.texture);
      BindTexture(3, t.bloom.texture);
      BindTexture(4, t.blur.texture);
      glUniform1i(composite_.U("uScene"), 0);
      glUniform1i(composite_.U("uAo"), 2);
      glUniform1i(composite_.U("uBloom"), 3);
      glUniform1i(composite_.U("uBlur"), 4);
      // The textures are bound even for effects that are off and may hold an older picture; these
      // flags tell the shader which ones count.
      glUniform4i(composite_.U("uOn"), aoOn, bloomOn, dofOn, motionOn);
      glUniform2f(composite_.U("uAoTexel"), 1.0f / t.ao.width, 1.0f / t.ao.height);
      glUniform1f(composite_.U("uAoIntensity"), std::clamp(v->ambientOcclusion.intensity, 0.0f, 4.0f));
      glUniform1f(composite_.U("uBloomIntensity"), std::clamp(v->bloom.intensity, 0.0f, 8.0f));
      glUniform3f(composite_.U("uDof"), v->depthOfField.focusDistance, std::max(v->depthOfField.focusRange, 0.0f),
                  std::clamp(v->depthOfField.maxBlur, 0.0f, 1.0f));
      glUniformMatrix4fv(composite_.U("uReproject"), 1, GL_FALSE, glm::value_ptr(in.reproject));
      glUniform1f(composite_.U("uMotion"), std::clamp(v->motionBlur.strength, 0.0f, 2.0f));
      Pass(composite_, &t.mid, {});
      ++draws;
      source = t.mid.texture;
    }
  }

  // Pass does not bind a framebuffer for a null target, so the output has to be bound here.
  glBindFramebuffer(GL_FRAMEBUFFER, out.fbo);
  if (out.blend) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  final_.Use();
  BindTexture(0, source);
  glUniform1i(final_.U("uSource"), 0);
  // These two effects live in the final pass, so a volume with nothing else on still costs one
  // draw.
  const bool caOn = v && v->chromaticAberration.enabled, vignetteOn = v && v->vignette.enabled;
  glUniform2i(final_.U("uOn"), caOn, vignetteOn);
  glUniform1i(final_.U("uFlipY"), out.flipY ? 1 : 0);
  if (v) {
    glUniform1f(final_.U("uAberration"), std::clamp(v->chromaticAberration.intensity, 0.0f, 1.0f));
    glUniform3f(final_.U("uVignette"), v->vignette.intensity, std::clamp(v->vignette.smoothness, 0.01f, 1.0f),
                float(in.width) / float(std::max(in.height, 1)));
    glUniform3f(final_.U("uVignetteColor"), v->vignette.color.r, v->vignette.color.g, v->vignette.color.b);
  }
  Pass(final_, nullptr, out.viewport);
  ++draws;
  glDisable(GL_BLEND);
  // Unbinding keeps the targets from staying bound as textures when a later pass renders into
  // them. Counting down leaves unit 0 active.
  for (int unit = 4; unit >= 0; --unit) BindTexture(unit, 0);
  return draws;
}

}  // namespace arena
