/*
 * Draws a frame with OpenGL ES: for each camera an optional shadow map, the lit meshes and the
 * blended extras, then the screen interface on top. RenderFrame drives it and RenderCamera runs
 * once per camera, fetching GPU copies of meshes, textures and scene buffers from caches in Impl
 * that fill on demand. Billboards and the interface callback arrive through static hooks before
 * the frame, and the queued billboards are dropped after the last camera has read them.
 * SweepResources then frees what is no longer owned or used. Init has to succeed before the first
 * frame.
 */
#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/DebugDraw.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/PostProcessor.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shaders.h"
#include "platform/render/StartupMarks.h"
#include "platform/render/Textures.h"

namespace arena {
namespace {

// State behind the static functions, kept outside Impl so that billboards can be submitted and
// statistics read without a Renderer at hand. Billboards pile up until DiscardFrame; stats is the
// last finished frame, since Impl counts in its own copy.
struct Hooks {
  std::function<void(UiDrawList&)> uiSubmitter;
  std::vector<Billboard> billboards;
  Renderer::FrameStats stats;
};

// A function-local static is built on the first call, so static initialisers in other sources may
// use it whatever order they run in.
Hooks& H() {
  static Hooks hooks;
  return hooks;
}

// Vertex of billboards and debug lines (kColorVertex: locations 0, 2, 3).
struct ColorVertex {
  glm::vec3 pos;
  glm::vec2 uv;
  glm::vec4 color;
};

// GPU copy of one mesh. The weak pointer does not keep the mesh alive and lets MeshFor and
// SweepResources see that it is gone. version is the mesh version last uploaded; 0 means nothing
// valid is uploaded, which relies on meshes reporting some other number.
struct GpuMesh {
  std::weak_ptr<Mesh> owner;
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint64_t version = 0;
  GLsizei count = 0;
};

// GPU copy of one texture record. The version and size last uploaded are kept so that TextureFor
// can tell an unchanged record from one with new pixels or a new size. A non-zero fbo is what
// marks it as something a camera can draw into.
struct GpuTexture {
  GLuint texture = 0;
  GLuint fbo = 0;        // render targets only
  GLuint depth = 0;      // render targets a camera draws into directly: their depth buffer
  bool noDepth = false;  // the driver would not attach one: cameras draw it through a copy
  uint64_t version = 0;
  int width = 0, height = 0;
};

// The offscreen scene of one camera: multisampled buffers (when anti-aliasing is on) and
// the resolved colour and depth textures that post-processing reads.
struct SceneTarget {
  int width = 0, height = 0, samples = 0;
  GLuint msFbo = 0, msColor = 0, msDepth = 0;
  GLuint fbo = 0, color = 0, depth = 0;
  // Set by SceneTargetFor and cleared by SweepResources, so a target is released at the end of the
  // first frame in which no camera asks for it.
  bool used = true;
  // With multisampling, geometry goes into msFbo and has to be blitted into fbo before color and
  // depth hold anything to read.
  GLuint DrawFbo() const { return samples ? msFbo : fbo; }
};

// One visible mesh of one camera. distance runs from the eye to the centre of the world bounds and
// serves only for sorting; the renderer pointer is borrowed for the length of RenderCamera.
struct DrawItem {
  const MeshRenderer* renderer;
  glm::mat4 model;
  float distance;
};

// Index in the upper 32 bits, generation in the lower: index 2 with generation 5 gives
// 0x200000005. A slot reused under a new generation therefore does not inherit the old camera's
// history.
uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

}  // namespace

// Owns the GL objects, so the GL context has to be current when it is initialised, used and
// destroyed. The caches hand out references and pointers to their entries; these stay valid while
// other entries are added and end when the entry itself is erased in SweepResources.
struct Renderer::Impl {
  int viewX = 0, viewY = 0, drawableHeight = 1;  // the view's place in the window (top-left origin)
  GlProgram lit, shadow, color, ui;
  PostProcessor post;
  GLuint emptyVao = 0;
  GLuint whiteTexture = 0, dotTexture = 0;
  GLuint shadowTexture = 0, shadowFbo = 0;
  // The size the shadow map has now, 0 until EnsureShadowMap first makes one. It can differ from
  // the setting, which is clamped and only applied when a camera draws shadows.
  int shadowResolution = 0;
  GLuint dynVao = 0, dynVbo = 0;  // billboards and lines
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  // Keyed by plain address, which a later mesh may get again; GpuMesh::owner tells the two apart.
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::unordered_map<TextureId, GpuTexture> textures;
  // Keyed by width, height and sample count after the driver limit. An entry's own samples can be
  // 0 under a non-zero key when multisampling failed.
  std::map<std::tuple<int, int, int>, SceneTarget> sceneTargets;
  // Each post-processed camera's view-projection from its last such draw, from which RenderCamera
  // derives the reprojection matrix.
  std::unordered_map<uint64_t, glm::mat4> previousViewProjection;
  int maxSamples = 0;
  bool warnedSamples = false;
  FrameStats stats;

  ~Impl();
  bool Init(std::string* error);
  void Draw(GLenum mode, GLsizei count, GLenum indexType, int triangles);
  const GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
  GpuTexture* TextureFor(TextureId id);
  GLuint SampleTexture(TextureId id);
  SceneTarget& SceneTargetFor(int w, int h, int samples);
  bool CreateSceneTarget(SceneTarget& t);
  void ReleaseSceneTarget(SceneTarget& t);
  void EnsureShadowMap();
  bool PictureDepth(GpuTexture& picture);
  void SweepResources();

  void RenderCamera(Camera& camera, bool isMain, const std::vector<MeshRenderer*>& renderers, const UiDrawList& ui,
                    int windowWidth, int windowHeight);
  glm::mat4 LightViewProjection(const Camera& camera, const Light& light) const;
  void RenderShadowMap(const glm::mat4& lightViewProjection, const Camera& camera,
                       const std::vector<MeshRenderer*>& renderers);
  void DrawMesh(const DrawItem& item);
  void DrawWorldUi(const UiDrawList& ui, const glm::mat4& viewProjection);
  void DrawBatch(const UiBatch& batch, const glm::mat4& transform);
  void DrawBillboards(const glm::mat4& view, const glm::mat4& viewProjection, const glm::vec3& eye);
  void DrawDebugLines(const glm::mat4& viewProjection);
  void DrawScreenUi(const UiDrawList& ui, int width, int height);
};

// ---------------------------------------------------------------------------------------
// static hooks

void Renderer::SetUiSubmitter(std::function<void(UiDrawList&)> submitter) { H().uiSubmitter = std::move(submitter); }
// Appends, so several sources can submit for the same frame. Submission order survives among
// billboards that sort as equal.
void Renderer::SubmitBillboards(const std::vector<Billboard>& billboards) {
  H().billboards.insert(H().billboards.end(), billboards.begin(), billboards.end());
}
const std::vector<Billboard>& Renderer::PendingBillboards() { return H().billboards; }
// Empties what was queued for one frame. RenderFrame calls it after its camera loop because the
// cameras share these lists; clearing earlier would leave later cameras without them.
void Renderer::DiscardFrame() {
  H().billboards.clear();
  DebugDraw::Clear();
}
const Renderer::FrameStats& Renderer::LastFrameStats() { return H().stats; }

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;
bool Renderer::Init(std::string* error) { return impl_->Init(error); }

// ---------------------------------------------------------------------------------------
// resources

Renderer::Impl::~Impl() {
  // GL ignores the name 0 in its delete calls, so objects that were never made, such as the shadow
  // texture when no camera drew shadows, need no test of their own.
  for (auto& [m, g] : meshes) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  for (auto& [id, t] : textures) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    glDeleteTextures(1, &t.texture);
  }
  for (auto& [k, t] : sceneTargets) ReleaseSceneTarget(t);
  GLuint tex[] = {whiteTexture, dotTexture, shadowTexture};
  glDeleteTextures(3, tex);
  if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
  GLuint vaos[] = {emptyVao, dynVao, uiVao};
  glDeleteVertexArrays(3, vaos);
  GLuint buffers[] = {dynVbo, uiVbo, uiIbo};
  glDeleteBuffers(3, buffers);
}

namespace {

// Makes an RGBA8 texture without mipmaps and leaves it bound on the active unit. The minifying
// filter has to be set: GL's default expects mipmaps and the texture would count as incomplete.
// Four-byte pixels keep each row a multiple of 4, which suits GL's default unpack alignment.
GLuint MakeTexture(int w, int h, const uint8_t* rgba, GLint filter) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// Our textures hold rows top to bottom; GL's first row is the bottom one, so uv (0,0) is
// the top-left pixel.
std::vector<uint8_t> SoftDot(int size) {
  std::vector<uint8_t> px(size_t(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The half-pixel offset samples pixel centres, which keeps the dot symmetric: for size 64, x
      // 0 maps to about -0.984 and x 63 to 0.984.
      const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      // In the corners d exceeds 1, so the clamp makes them fully transparent instead of negative.
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      uint8_t* p = &px[(size_t(y) * size + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // A smoothstep falloff that is flat at the centre and at the rim, so no edge shows: a of 0.5
      // gives 255 * 0.25 * 2 = 127.5, stored as 128.
      p[3] = uint8_t(std::lround(255 * a * a * (3 - 2 * a)));
    }
  return px;
}

// Records the layout in the vertex array bound now and ties it to the buffer bound to
// GL_ARRAY_BUFFER now, so both must be bound first. Location 1, the normal in the mesh layout,
// stays disabled.
void SetupColorVertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), (void*)offsetof(ColorVertex, pos));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), (void*)offsetof(ColorVertex, uv));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), (void*)offsetof(ColorVertex, color));
}

}  // namespace

// Returns false with a message in error, which must point at a string, when a needed program or a
// GL object cannot be made.
bool Renderer::Impl::Init(std::string* error) {
  using namespace shaders;
  // Every frame draws with the lit and interface programs; the shadow and billboard
  // programs are built the first time a frame needs them.
  if (!lit.Build("lit", kLitVertex, kLitFragment, error) || !ui.Build("interface", kUiVertex, kTexturedFragment, error))
    return false;
  shadow.Define("shadow", kShadowVertex, kShadowFragment);
  color.Define("color", kColorVertex, kTexturedFragment);
  // Made before post.Init because its name is handed over there.
  glGenVertexArrays(1, &emptyVao);
  if (!post.Init(emptyVao, error)) return false;
  // A single white pixel stands in wherever SampleTexture has no picture to offer.
  const uint8_t white[4] = {255, 255, 255, 255};
  whiteTexture = MakeTexture(1, 1, white, GL_NEAREST);
  const auto dot = SoftDot(64);
  dotTexture = MakeTexture(64, 64, dot.data(), GL_LINEAR);

  glGenVertexArrays(1, &dynVao);
  glGenBuffers(1, &dynVbo);
  glBindVertexArray(dynVao);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
  SetupColorVertexLayout();

  glGenVertexArrays(1, &uiVao);
  glGenBuffers(1, &uiVbo);
  glGenBuffers(1, &uiIbo);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  // The index buffer binding is stored in the vertex array, so DrawBatch only needs uiVao bound to
  // fill uiIbo. The GL_ARRAY_BUFFER binding is not stored, which is why DrawBatch binds uiVbo
  // again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, pos));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, uv));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, color));
  // Unbound so that a later index buffer binding cannot change uiVao by accident.
  glBindVertexArray(0);

  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // GL holds on to an error until it is read, so one query here covers the preceding run of set-up
  // calls instead of a test after each.
  const GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    *error = Str("renderer set-up failed with GL error 0x", std::hex, err);
    return false;
  }
  return true;
}

// A depth buffer on a picture's framebuffer, for a camera that draws into it directly.
bool Renderer::Impl::PictureDepth(GpuTexture& picture) {
  // The buffer is kept with the picture, so later frames return here. TextureFor drops it together
  // with the framebuffer when the picture changes size, and the next direct draw makes one that
  // fits.
  if (picture.depth) return true;
  glGenRenderbuffers(1, &picture.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, picture.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, picture.width, picture.height);
  glBindFramebuffer(GL_FRAMEBUFFER, picture.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, picture.depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    glDeleteRenderbuffers(1, &picture.depth);
    picture.depth = 0;
    // Remembered so that RenderCamera goes straight to the copy path from now on instead of trying
    // again each frame.
    picture.noDepth = true;
  }
  return complete;
}

void Renderer::Impl::EnsureShadowMap() {
  const int res = std::clamp(RenderSettings::shadowResolution, 256, 4096);
  // Each shadowed camera calls this, so the usual case has to cost nothing. A changed setting
  // replaces the texture and its framebuffer together, as the old framebuffer refers to the old
  // texture.
  if (res == shadowResolution) return;
  if (shadowTexture) glDeleteTextures(1, &shadowTexture);
  if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
  shadowResolution = res;
  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, res, res, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // With compare mode on, sampling yields the result of the depth test (lit where the reference is
  // at or before the stored depth) rather than the depth. Linear filtering then blends
  // neighbouring results, which softens the edge; RenderCamera switches the filter for hard
  // shadows.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  // There is no colour attachment, so colour output and read-back are turned off for this
  // framebuffer.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Issues a draw from the start of the bound buffers and counts it. An indexType of 0 means
// unindexed, and the null pointer is offset 0 in the vertex array's index buffer. The caller
// passes the triangle count because it depends on the mode; lines pass 0.
void Renderer::Impl::Draw(GLenum mode, GLsizei count, GLenum indexType, int triangles) {
  if (indexType)
    glDrawElements(mode, count, indexType, nullptr);
  else
    glDrawArrays(mode, 0, count);
  ++stats.drawCalls;
  stats.triangles += triangles;
}

// Returns the GPU copy of a non-null mesh, creating or refreshing it first. It may change the
// bound vertex array, so callers bind g->vao themselves afterwards.
const GpuMesh* Renderer::Impl::MeshFor(const std::shared_ptr<Mesh>& mesh) {
  GpuMesh& g = meshes[mesh.get()];
  if (g.owner.expired() || g.owner.lock() != mesh) {  // new, or an old mesh's address reused
    g.owner = mesh;
    // Forces a fresh upload below; the GL objects of the former mesh, if there are any, are
    // reused.
    g.version = 0;
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    using V = Mesh::Vertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), (void*)offsetof(V, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), (void*)offsetof(V, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), (void*)offsetof(V, uv));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(V), (void*)offsetof(V, color));
  }
  if (g.version != mesh->Version()) {
    // The index upload below goes to whatever index buffer the bound vertex array holds, so g.vao
    // has to be bound before it; with another one bound, that array's indices would be
    // overwritten.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->Vertices().size() * sizeof(Mesh::Vertex)), mesh->Vertices().data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->Indices().size() * sizeof(uint32_t)), mesh->Indices().data(),
                 GL_STATIC_DRAW);
    // Stored after the upload, so an unchanged mesh costs only the comparison on later draws.
    g.version = mesh->Version();
    g.count = GLsizei(mesh->Indices().size());
  }
  return &g;
}

// Returns the up-to-date GPU copy of a texture record, or null when the id has no record. Creating
// or refreshing it binds GL_TEXTURE_2D on the active unit, so callers bind what they need after
// this call.
GpuTexture* Renderer::Impl::TextureFor(TextureId id) {
  const Textures::Record* r = Textures::Find(id);
  if (!r) return nullptr;
  GpuTexture& g = textures[id];
  if (g.version == r->version && g.texture) return &g;
  // A missing texture counts as resized, so first use and a change of size share one path.
  const bool resized = g.width != r->width || g.height != r->height || !g.texture;
  const GLint filter = r->filter == Textures::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
  if (resized) {
    // The framebuffer and depth buffer go with the texture: one refers to it and the other has its
    // old size.
    if (g.texture) glDeleteTextures(1, &g.texture);
    if (g.fbo) glDeleteFramebuffers(1, &g.fbo);
    if (g.depth) glDeleteRenderbuffers(1, &g.depth);
    g.fbo = g.depth = 0;
    if (r->renderTarget) {
      // A render target starts as transparent black, because GL leaves new storage undefined and
      // the picture may be shown before a camera has drawn it.
      std::vector<uint8_t> clear(size_t(r->width) * r->height * 4, 0);
      g.texture = MakeTexture(r->width, r->height, clear.data(), GL_LINEAR);
      glGenFramebuffers(1, &g.fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
      g.texture = MakeTexture(r->width, r->height, r->pixels.data(), filter);
    }
  } else if (!r->renderTarget) {
    // Same size: the pixels are replaced in place and the GL name stays. Render targets are left
    // alone here, since their content comes from cameras and an upload would wipe it.
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, r->width, r->height, GL_RGBA, GL_UNSIGNED_BYTE, r->pixels.data());
  }
  g.width = r->width;
  g.height = r->height;
  g.version = r->version;
  return &g;
}

// Always yields something that can be bound: id 0 and ids without a record give the white pixel,
// so the draw goes ahead with plain material or vertex colours.
GLuint Renderer::Impl::SampleTexture(TextureId id) {
  if (!id) return whiteTexture;
  GpuTexture* g = TextureFor(id);
  return g ? g->texture : whiteTexture;
}

// Deletes the GL objects but keeps width, height and samples. Zeroing the names lets
// CreateSceneTarget fill the same entry again.
void Renderer::Impl::ReleaseSceneTarget(SceneTarget& t) {
  GLuint fbos[] = {t.msFbo, t.fbo};
  glDeleteFramebuffers(2, fbos);
  GLuint rbs[] = {t.msColor, t.msDepth};
  glDeleteRenderbuffers(2, rbs);
  GLuint tex[] = {t.color, t.depth};
  glDeleteTextures(2, tex);
  t.msFbo = t.fbo = t.msColor = t.msDepth = t.color = t.depth = 0;
}

// Builds the buffers from t.width, t.height and t.samples, which must be set first. The
// single-sampled textures are made in either case, since post-processing reads those; false means
// a framebuffer was incomplete and may leave some objects made, which ReleaseSceneTarget clears.
bool Renderer::Impl::CreateSceneTarget(SceneTarget& t) {
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Linear, because a scene drawn at a reduced scale is stretched to the viewport.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenTextures(1, &t.depth);
  glBindTexture(GL_TEXTURE_2D, t.depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, t.width, t.height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  // ES 3 does not filter plain depth values; with a linear filter and no compare mode this texture
  // would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok && t.samples) {
    glGenRenderbuffers(1, &t.msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_RGBA8, t.width, t.height);
    glGenRenderbuffers(1, &t.msDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msDepth);
    // Size and depth format match the resolve texture, as GL ES requires for a multisampled depth
    // blit.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_DEPTH_COMPONENT24, t.width, t.height);
    glGenFramebuffers(1, &t.msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msDepth);
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

// Finds or makes the scene buffers for a size and sample count, and marks them as used this frame.
// Cameras with equal sizes share one target, so a camera has to finish with it before the next one
// draws.
SceneTarget& Renderer::Impl::SceneTargetFor(int w, int h, int samples) {
  samples = std::min(samples, maxSamples);
  auto [it, added] = sceneTargets.try_emplace({w, h, samples});
  SceneTarget& t = it->second;
  t.used = true;
  if (added) {
    t.width = w;
    t.height = h;
    t.samples = samples;
    // Without multisampling the target is rebuilt as a plain one. Its samples become 0 while the
    // map key keeps the requested count, so later frames find the fallback at once; RenderCamera
    // looks at target->samples, not at what it asked for.
    if (!CreateSceneTarget(t) && samples) {
      if (!warnedSamples) Log::Warning(Str("renderer: ", samples, "x multisampling unavailable, drawing without"));
      warnedSamples = true;
      ReleaseSceneTarget(t);
      t.samples = 0;
      CreateSceneTarget(t);
    }
  }
  return t;
}

// Frees GPU objects at the end of a frame, when RenderCamera no longer holds pointers into the
// caches.
void Renderer::Impl::SweepResources() {
  for (TextureId id : Textures::TakeDestroyed()) {
    auto it = textures.find(id);
    // A texture that was destroyed before anything sampled or drew it has no GPU copy.
    if (it == textures.end()) continue;
    if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
    if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
    glDeleteTextures(1, &it->second.texture);
    textures.erase(it);
  }
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = sceneTargets.begin(); it != sceneTargets.end();) {
    if (!it->second.used) {
      ReleaseSceneTarget(it->second);
      it = sceneTargets.erase(it);
    } else {
      // Cleared for the coming frame; SceneTargetFor sets it again if a camera still wants this
      // size.
      it->second.used = false;
      ++it;
    }
  }
  post.EndFrame();
}

// ---------------------------------------------------------------------------------------
// the frame

void Renderer::RenderFrame(int width, int height) {
  // The time covers this function on the CPU only; the GPU may still be working on the submitted
  // commands afterwards.
  const auto start = std::chrono::steady_clock::now();
  Impl& r = *impl_;
  r.stats = {};
  // The game's view inside the drawable: all of it, or a landscape band across a portrait
  // window (the bars stay black).
  r.viewX = Screen::ViewX();
  r.viewY = Screen::ViewY();
  // Kept before height is replaced by the view's height below: converting top-left positions to
  // GL's bottom-up rows needs the full drawable height.
  r.drawableHeight = height;

  // Collected once, ahead of the cameras, because the main camera draws the world-space batches
  // and DrawScreenUi the others from the same list.
  UiDrawList ui;
  if (H().uiSubmitter) H().uiSubmitter(ui);
  StartupMarks::Mark("interface geometry");

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // glClear obeys the scissor box and the depth mask, so leftovers from the previous frame would
  // limit the clear.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // From here on width and height mean the game's view, not the whole drawable.
  width = Screen::Width();
  height = Screen::Height();

  // Filtered once for the frame. The camera and shadow passes dereference m->mesh without a test
  // and rely on this list holding only renderers with a non-empty mesh.
  std::vector<MeshRenderer*> renderers;
  for (MeshRenderer* m : FindAll<MeshRenderer>())
    if (m->IsActiveAndEnabled() && m->mesh && !m->mesh->Indices().empty()) renderers.push_back(m);

  Camera* main = Camera::Main();
  // Order matters: a camera that does not clear to a colour is blended over what earlier cameras
  // left in the same destination.
  for (Camera* camera : Camera::AllInDrawOrder()) {
    r.RenderCamera(*camera, camera == main, renderers, ui, width, height);
    // The count is still 0 only for the first camera, so the mark is set before it is raised.
    if (r.stats.cameras == 0) StartupMarks::Mark("first camera drawn");
    ++r.stats.cameras;
  }
  StartupMarks::Mark("cameras drawn");
  r.DrawScreenUi(ui, width, height);
  StartupMarks::Mark("interface drawn");
  DiscardFrame();
  r.SweepResources();
  r.stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // Published at the very end, so LastFrameStats does not show a half-counted frame.
  H().stats = r.stats;
}

// Builds the light's orthographic view-projection round a sphere that encloses the shadowed slice
// of the camera's view. A sphere keeps its size when the camera turns, which the texel snapping
// below depends on. EnsureShadowMap must have run, because the snapping divides by the shadow
// resolution.
glm::mat4 Renderer::Impl::LightViewProjection(const Camera& camera, const Light& light) const {
  // Fit a sphere round the part of the camera's view volume that gets shadows.
  const float n = std::max(camera.nearClipPlane, 1e-3f);
  // The slice ends at the shadow distance, but no later than the far plane and at least 0.1 past
  // the near one: near 0.1 and far 1000 with a distance of 60 end at 60, with a distance of 0 at
  // 0.2.
  const float f = std::clamp(RenderSettings::shadowDistance, n + 0.1f, std::max(camera.farClipPlane, n + 0.1f));
  const glm::mat4 proj =
      glm::perspectiveLH_NO(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), camera.Aspect(), n, f);
  const glm::mat4 lens = camera.orthographic ? [&] {
    const float h = std::abs(camera.orthographicSize), a = camera.Aspect();
    return glm::orthoLH_NO(-h * a, h * a, -h, h, n, f);
  }()
                                             : proj;
  // The inverse takes the corners of the clip cube back to world space; dividing by w below undoes
  // the perspective.
  const glm::mat4 inv = glm::inverse(lens * camera.ViewMatrix());
  glm::vec3 corners[8];
  glm::vec3 center(0.0f);
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose the side on x, y and z: i = 5 gives (1, -1, 1).
    glm::vec4 p = inv * glm::vec4((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1, 1);
    corners[i] = glm::vec3(p) / p.w;
    center += corners[i] / 8.0f;
  }
  float radius = 0;
  for (const glm::vec3& c : corners) radius = std::max(radius, glm::distance(c, center));
  // Rounding up to quarter units absorbs tiny float differences between frames, so the texel size
  // holds still; half a unit is margin. A radius of 10.1 becomes 10.25 + 0.5 = 10.75.
  radius = std::ceil(radius * 4.0f) / 4.0f + 0.5f;

  const glm::vec3 dir = glm::normalize(light.Direction());
  // lookAt needs an up vector that is not parallel to the view direction, so a light shining
  // almost straight down or up uses the z axis.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const float back = radius + 60.0f;  // casters behind the slice still throw shadows into it
  const glm::mat4 view = glm::lookAtLH(center - dir * back, center, up);
  // The depth range starts at the light's eye and ends at the far side of the sphere: radius 10.75
  // puts the eye 70.75 back and the far plane at 81.5.
  glm::mat4 ortho = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, back + radius);
  // Snap to whole shadow texels so that edges do not crawl as the camera moves.
  const float texels = float(shadowResolution) * 0.5f;
  // The world origin serves as a fixed reference point. Clip space is 2 wide, hence half the
  // resolution per unit: at 2048, an origin landing on texel 307.25 needs a shift of -0.25 / 1024.
  glm::vec4 origin = ortho * view * glm::vec4(0, 0, 0, 1);
  origin *= texels;
  const glm::vec2 snap = (glm::round(glm::vec2(origin)) - glm::vec2(origin)) / texels;
  // Column 3 is the translation. With an orthographic projection w stays 1, so adding here moves
  // the whole map by exactly that much.
  ortho[3][0] += snap.x;
  ortho[3][1] += snap.y;
  return ortho * view;
}

// Draws the casters' depth as seen from the light. There is one map, overwritten for each shadowed
// camera, so the camera's scene pass has to follow before the next camera's turn.
void Renderer::Impl::RenderShadowMap(const glm::mat4& lightViewProjection, const Camera& camera,
                                     const std::vector<MeshRenderer*>& renderers) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowResolution, shadowResolution);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both sides cast, so open or single-sided meshes throw a shadow whichever side faces the light.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more on steep slopes, so that lit surfaces do not
  // shadow themselves.
  glPolygonOffset(1.5f, 3.0f);
  shadow.Use();
  glUniformMatrix4fv(shadow.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  // Culled against the light's volume, not the camera's: a caster out of the camera's sight can
  // still throw a shadow into the picture.
  const Frustum frustum(lightViewProjection);
  const GLint modelLoc = shadow.U("uModel");
  for (const MeshRenderer* m : renderers) {
    if (!m->castShadows || m->material.IsTransparent() || m->material.unlit) continue;
    // A mesh on a layer this camera does not draw casts no shadow for it either.
    if (!camera.DrawsLayer(m->GetNode()->Layer())) continue;
    if (!frustum.Intersects(m->WorldBounds())) continue;
    const GpuMesh* g = MeshFor(m->mesh);
    glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(m->GetNode()->LocalToWorld()));
    glBindVertexArray(g->vao);
    Draw(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, g->count / 3);
    ++stats.shadowCasters;
  }
  // Turned off again, or the scene's own depth would be shifted as well.
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws one mesh with its material. The lit program must be in use with the camera, light and fog
// values already set by RenderCamera; only the values that differ between meshes are set here.
void Renderer::Impl::DrawMesh(const DrawItem& item) {
  const MeshRenderer& m = *item.renderer;
  const GpuMesh* g = MeshFor(m.mesh);
  // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
  // stretches normals by (0.5, 1, 1).
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
  glUniformMatrix4fv(lit.U("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
  glUniformMatrix3fv(lit.U("uNormalMat"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(lit.U("uColor"), 1, glm::value_ptr(m.material.color));
  glUniform3fv(lit.U("uEmissive"), 1, glm::value_ptr(m.material.emissive));
  glUniform1i(lit.U("uReceive"), m.receiveShadows ? 1 : 0);
  glUniform1i(lit.U("uUnlit"), m.material.unlit ? 1 : 0);
  // Unit 0 is selected before SampleTexture, which may create a texture and bind it on the active
  // unit; with unit 1 active that would displace the shadow map.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, SampleTexture(m.material.texture));
  glBindVertexArray(g->vao);
  Draw(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, g->count / 3);
  ++stats.meshesDrawn;
}

// Draws one camera: shadow map, choice of the scene buffer, opaque then blended geometry, resolve,
// post-processing. The shadow pass comes first because it binds its own framebuffer and viewport,
// which the scene pass then replaces.
void Renderer::Impl::RenderCamera(Camera& camera, bool isMain, const std::vector<MeshRenderer*>& renderers,
                                  const UiDrawList& uiList, int windowWidth, int windowHeight) {
  const glm::ivec4 rect = camera.PixelRect();
  const glm::mat4 view = camera.ViewMatrix();
  const glm::mat4 proj = camera.ProjectionMatrix();
  const glm::mat4 viewProj = proj * view;
  const glm::vec3 eye = camera.GetNode()->Position();
  const Light* light = Light::Main();

  // 0 draws no shadows, 1 hard ones and 2 filtered ones. The value picks the map's filter below
  // and goes to the lit program as uShadowMode.
  int shadowMode = 0;
  if (RenderSettings::shadows != RenderSettings::Shadows::Off && light && light->shadows && camera.allowShadows)
    shadowMode = RenderSettings::shadows == RenderSettings::Shadows::HardOnly ? 1 : 2;
  // The shadow map is made when a camera first draws shadows (and again when its size
  // setting changes).
  if (shadowMode) EnsureShadowMap();
  // If the shadow program cannot be used, the camera is still drawn, only without shadows.
  if (shadowMode && !shadow.Ready()) shadowMode = 0;
  glm::mat4 lightViewProj(1.0f);
  if (shadowMode) {
    lightViewProj = LightViewProjection(camera, *light);
    RenderShadowMap(lightViewProj, camera, renderers);
  }

  // --- scene pass ---
  // A camera that draws a whole picture (a portrait) with nothing to post-process draws into
  // the picture itself, upside down in GL terms (pictures keep their top row first), or
  // into a multisampled buffer resolved into it: no copy pass that has to wait for the
  // scene, and the next camera need not wait for the copy to finish reading.
  const PostProcessVolume* volume = camera.allowPostProcessing ? PostProcessVolume::Main() : nullptr;
  GpuTexture* picture = camera.targetTexture ? TextureFor(camera.targetTexture) : nullptr;
  // Drawing straight into the picture replaces its whole content, so it needs a colour clear
  // rather than blending, a rectangle that covers the picture exactly, and no effect that would
  // have to read the finished scene.
  bool direct = picture && picture->fbo && !picture->noDepth && camera.clearFlags == Camera::ClearFlags::Color &&
                !(volume && volume->AnyEffect()) && rect.x == 0 && rect.y == 0 && rect.z == picture->width &&
                rect.w == picture->height;
  const int samples = RenderSettings::EffectiveSamples(RenderSettings::antiAliasing);
  SceneTarget* target = nullptr;  // the scene buffer (for a direct picture, its multisampled one)
  if (direct && samples) {
    target = &SceneTargetFor(rect.z, rect.w, samples);
    // The fallback target has no multisampled buffer, so the camera draws into the picture's own
    // framebuffer instead.
    if (!target->samples) target = nullptr;
  }
  // The picture needs its own depth buffer only when no multisampled target supplies one. If that
  // fails, the camera takes the copy path below.
  if (direct && !target && !PictureDepth(*picture)) direct = false;
  if (direct) {
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->msFbo : picture->fbo);
    glViewport(0, 0, rect.z, rect.w);
  } else {
    // Cameras that draw into a picture (portraits, the mini-map) keep their full size.
    const bool scaled = camera.targetTexture == 0;
    // A 1920 by 1080 window camera at render scale 0.5 draws into 960 by 540; post-processing
    // stretches that to the full rectangle.
    target = &SceneTargetFor(scaled ? RenderSettings::ScaledExtent(rect.z) : rect.z,
                             scaled ? RenderSettings::ScaledExtent(rect.w) : rect.w, samples);
    glBindFramebuffer(GL_FRAMEBUFFER, target->DrawFbo());
    glViewport(0, 0, target->width, target->height);
  }
  // Drawn upside down, clip space turns over and so does the winding of fronts.
  const glm::mat4 drawViewProj = direct ? glm::scale(glm::mat4(1.0f), glm::vec3(1, -1, 1)) * viewProj : viewProj;
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // Other clear flags start from transparent black, so the untouched pixels let the earlier
  // picture show through when the result is blended in.
  const glm::vec4 clear = camera.clearFlags == Camera::ClearFlags::Color ? camera.backgroundColor : glm::vec4(0.0f);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Culling uses the unflipped matrix; turning the image over does not change which bounds are in
  // view.
  const Frustum frustum(viewProj);
  std::vector<DrawItem> opaque, transparent;
  for (const MeshRenderer* m : renderers) {
    if (!camera.DrawsLayer(m->GetNode()->Layer())) continue;
    const glm::mat4& model = m->GetNode()->LocalToWorld();
    const Mesh::Bounds bounds = m->mesh->LocalBounds().Transformed(model);
    if (!frustum.Intersects(bounds)) continue;
    const float distance = glm::distance(bounds.Center(), eye);
    (m->material.IsTransparent() ? transparent : opaque).push_back({m, model, distance});
  }
  // Opaque front to back (less overdraw), transparent back to front.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  std::sort(transparent.begin(), transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(direct ? GL_CCW : GL_CW);  // see Mesh.h: fronts run clockwise (left-handed world)
  glDisable(GL_BLEND);

  lit.Use();
  glUniform1i(lit.U("uTex"), 0);
  glUniform1i(lit.U("uShadowMap"), 1);
  glActiveTexture(GL_TEXTURE1);
  // The map stays on unit 1 for the whole pass while DrawMesh changes unit 0. The name is 0 until
  // a camera has drawn shadows, and then there are no filters to set.
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  if (shadowTexture) {
    // Nearest takes a single comparison, giving hard edges; linear blends neighbouring ones. It is
    // set for each camera because they share the texture.
    const GLint shadowFilter = shadowMode == 1 ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, shadowFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, shadowFilter);
  }
  glUniformMatrix4fv(lit.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(drawViewProj));
  glUniformMatrix4fv(lit.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  // Without a light the colour is black and the strength 0, so only the ambient colour lights the
  // scene; the direction just has to be a valid unit vector.
  const glm::vec3 lightDir = light ? glm::normalize(light->Direction()) : glm::vec3(0, -1, 0);
  const glm::vec3 lightColor = light ? light->color * light->intensity : glm::vec3(0.0f);
  glUniform3fv(lit.U("uLightDir"), 1, glm::value_ptr(lightDir));
  glUniform3fv(lit.U("uLightColor"), 1, glm::value_ptr(lightColor));
  glUniform3fv(lit.U("uAmbient"), 1, glm::value_ptr(RenderSettings::ambientColor));
  glUniform1i(lit.U("uShadowMode"), shadowMode);
  glUniform1f(lit.U("uShadowStrength"), light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
  glUniform1f(lit.U("uShadowBias"), light ? light->shadowBias : 0.0f);
  // The size of one shadow texel in texture coordinates, 1/2048 at the default resolution. The
  // lower bound avoids a division by zero before a map exists.
  const float shadowTexel = 1.0f / float(std::max(shadowResolution, 1));
  glUniform2f(lit.U("uShadowTexel"), shadowTexel, shadowTexel);
  glUniform3fv(lit.U("uCameraPos"), 1, glm::value_ptr(eye));
  glUniform3fv(lit.U("uFogColor"), 1, glm::value_ptr(RenderSettings::fogColor));
  glUniform3f(lit.U("uFog"), RenderSettings::fogStart, RenderSettings::fogEnd, RenderSettings::fog ? 1.0f : 0.0f);
  for (const DrawItem& item : opaque) DrawMesh(item);

  // After the opaque meshes, so that their depth hides interface pieces behind them, and only for
  // the main camera so that other pictures stay free of them.
  if (isMain) DrawWorldUi(uiList, drawViewProj);

  if (!transparent.empty()) {
    // DrawWorldUi may have switched programs. Uniforms belong to their program, so the values set
    // above still hold.
    lit.Use();
    glEnable(GL_BLEND);
    // Alpha uses its own factors so the target gathers coverage: 0.5 over an empty pixel stores
    // 0.5, where the colour factors would store 0.25. The later blend of this camera over another
    // relies on that.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are tested against depth but do not write it, or one would cut out
    // others drawn after it.
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : transparent) DrawMesh(item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  DrawBillboards(view, drawViewProj, eye);
  if (isMain && DebugDraw::Enabled()) DrawDebugLines(drawViewProj);
  // Puts back the winding the unflipped passes expect after a direct draw had reversed it.
  glFrontFace(GL_CW);

  if (direct) {
    if (target) {
      // Resolves the samples into the picture. Source and destination rectangles must be equal for
      // a multisampled blit, and only colour is needed as nothing reads this depth later.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, target->msFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, picture->fbo);
      glBlitFramebuffer(0, 0, rect.z, rect.w, 0, 0, rect.z, rect.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  // Post-processing reads the single-sampled textures, so colour and depth are both resolved
  // before it runs.
  if (target->samples) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->fbo);
    glBlitFramebuffer(0, 0, target->width, target->height, 0, 0, target->width, target->height,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }

  // --- into the viewport ---
  GLuint destination = 0;
  bool intoTexture = false;
  (void)windowWidth;
  if (picture && picture->fbo) {
    destination = picture->fbo;
    intoTexture = true;
  }
  PostProcessor::Input in;
  in.color = target->color;
  in.depth = target->depth;
  in.width = target->width;
  in.height = target->height;
  in.projection = proj;
  // Keeps the near plane above zero and the far plane beyond it, whatever the camera's fields say.
  in.nearPlane = std::max(camera.nearClipPlane, 1e-4f);
  in.farPlane = std::max(camera.farClipPlane, in.nearPlane + 1e-3f);
  in.orthographic = camera.orthographic;
  const uint64_t key = Key(camera.Id());
  auto previous = previousViewProjection.find(key);
  // A camera with no entry yet uses its current matrix, so the reprojection is the identity and
  // its first frame shows no motion.
  const glm::mat4 previousViewProj = previous == previousViewProjection.end() ? viewProj : previous->second;
  // Takes a clip position of this frame back to the world and on to where the previous view had
  // it. The old entry must be read before it is overwritten below.
  in.reproject = previousViewProj * glm::inverse(viewProj);
  previousViewProjection[key] = viewProj;
  in.volume = volume;
  PostProcessor::Output out;
  out.fbo = destination;
  // Textures keep their top row first (as Textures.h says), so a camera draws into one
  // upside down in GL terms; the window's rows run bottom-up.
  out.viewport = intoTexture ? glm::ivec4(rect.x, rect.y, rect.z, rect.w)
                             : glm::ivec4(viewX + rect.x, drawableHeight - (viewY + rect.y) - rect.w, rect.z, rect.w);
  (void)windowHeight;
  out.flipY = intoTexture;
  out.blend = camera.clearFlags != Camera::ClearFlags::Color;
  stats.drawCalls += post.Run(in, out);
}

// Uploads one batch and draws it. The caller has the ui program in use, uiVao bound and blending
// set; an empty batch is skipped.
void Renderer::Impl::DrawBatch(const UiBatch& batch, const glm::mat4& transform) {
  if (batch.vertices.empty() || batch.indices.empty()) return;
  const size_t n = batch.vertices.size();
  for (uint32_t i : batch.indices)
    if (i >= n) return;  // a malformed batch is skipped rather than read out of bounds
  glUniformMatrix4fv(ui.U("uTransform"), 1, GL_FALSE, glm::value_ptr(transform));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, SampleTexture(batch.texture));
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  // Each batch replaces the whole buffer content, so the two buffers serve batches of differing
  // sizes one after the other.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(UiVertex)), batch.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batch.indices.size() * sizeof(uint32_t)), batch.indices.data(),
               GL_STREAM_DRAW);
  Draw(GL_TRIANGLES, GLsizei(batch.indices.size()), GL_UNSIGNED_INT, int(batch.indices.size() / 3));
}

// Draws the world-space batches inside the main camera's scene. Depth testing stays on from the
// opaque pass, so walls hide them, while depth writes are off so that overlapping pieces blend in
// list order.
void Renderer::Impl::DrawWorldUi(const UiDrawList& list, const glm::mat4& viewProjection) {
  bool any = false;
  for (const UiBatch& b : list.batches) any |= b.worldSpace;
  if (!any) return;
  ui.Use();
  glUniform1i(ui.U("uTex"), 0);
  glBindVertexArray(uiVao);
  // Interface pieces are visible from both sides and regardless of whether the picture is drawn
  // upside down.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const UiBatch& b : list.batches)
    if (b.worldSpace) DrawBatch(b, viewProjection * b.transform);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Blending, depth writes and culling go back to what the mesh drawing in RenderCamera expects.
  glEnable(GL_CULL_FACE);
}

// Draws the remaining batches over the finished window image, in list order and without depth, so
// later batches cover earlier ones.
void Renderer::Impl::DrawScreenUi(const UiDrawList& list, int width, int height) {
  bool any = false;
  for (const UiBatch& b : list.batches) any |= !b.worldSpace;
  if (!any) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL counts rows from the bottom: a view 600 high placed 200 from the top of a 1000 high
  // drawable starts at 1000 - 200 - 600 = 200.
  glViewport(viewX, drawableHeight - viewY - height, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ui.Use();
  glUniform1i(ui.U("uTex"), 0);
  glBindVertexArray(uiVao);
  for (const UiBatch& b : list.batches) {
    if (b.worldSpace) continue;
    if (b.scissor) {
      // Holds x, y, width and height from the view's top-left corner. Negative sizes become 0,
      // which clips everything, because glScissor rejects them with an error and would keep the
      // previous box.
      const glm::ivec4 s = *b.scissor;
      glEnable(GL_SCISSOR_TEST);
      glScissor(viewX + s.x, drawableHeight - (viewY + s.y) - std::max(s.w, 0), std::max(s.z, 0), std::max(s.w, 0));
    } else {
      // Switched off for each unclipped batch, since the one before may have left it on.
      glDisable(GL_SCISSOR_TEST);
    }
    DrawBatch(b, b.transform);
  }
  // A scissor left on would also limit later clears.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

// Turns the queued billboards into camera-facing quads and draws them in as few calls as their
// order allows. The queue is only read, so the next camera can sort it for its own eye.
void Renderer::Impl::DrawBillboards(const glm::mat4& view, const glm::mat4& viewProjection, const glm::vec3& eye) {
  const auto& all = H().billboards;
  if (all.empty()) return;
  std::vector<const Billboard*> order;
  order.reserve(all.size());
  for (const Billboard& b : all) order.push_back(&b);
  // Blended ones back to front after the additive ones; runs of one texture share a draw.
  std::stable_sort(order.begin(), order.end(), [&](const Billboard* a, const Billboard* b) {
    // Adding light gives the same sum in either order, so additive billboards can be grouped by
    // texture; blended ones depend on order and are sorted by distance alone.
    if (a->additive != b->additive) return a->additive;
    if (a->additive) return a->texture < b->texture;
    return glm::distance(a->position, eye) > glm::distance(b->position, eye);
  });
  // The first two rows of the view matrix are the camera's right and up axes in world space; GLM
  // indexes columns first, hence view[column][row].
  const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
  const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
  std::vector<ColorVertex> vertices;
  vertices.reserve(order.size() * 6);
  for (const Billboard* b : order) {
    const float c = std::cos(b->rotation), s = std::sin(b->rotation), h = b->size * 0.5f;
    // Turns the two axes by the rotation and scales them to half the size. At 0 they are right and
    // up; at a quarter turn r points along up and u along minus right.
    const glm::vec3 r = (c * right + s * up) * h, u = (-s * right + c * up) * h;
    // Texture v runs downwards, so the lower corners get v = 1.
    const ColorVertex v0{b->position - r - u, {0, 1}, b->color}, v1{b->position + r - u, {1, 1}, b->color};
    const ColorVertex v2{b->position + r + u, {1, 0}, b->color}, v3{b->position - r + u, {0, 0}, b->color};
    vertices.insert(vertices.end(), {v0, v1, v2, v0, v2, v3});
  }
  // Tested before any GL state is touched, so returning here leaves nothing to undo.
  if (!color.Ready()) return;
  color.Use();
  glUniformMatrix4fv(color.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(color.U("uTex"), 0);
  glBindVertexArray(dynVao);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(ColorVertex)), vertices.data(), GL_STREAM_DRAW);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  size_t first = 0;
  // Draws runs of equal texture and blend mode. For textures A, A, B the first draw covers
  // vertices 0 to 11 and the second 12 to 17, at six vertices per billboard.
  while (first < order.size()) {
    size_t last = first + 1;
    while (last < order.size() && order[last]->additive == order[first]->additive &&
           order[last]->texture == order[first]->texture)
      ++last;
    // Additive billboards leave the target's alpha as it is: they add light but do not cover what
    // lies behind.
    if (order[first]->additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // Billboards without a texture get the soft dot, not the white pixel, which would show as a
    // hard square.
    glBindTexture(GL_TEXTURE_2D, order[first]->texture ? SampleTexture(order[first]->texture) : dotTexture);
    glDrawArrays(GL_TRIANGLES, GLint(first * 6), GLsizei((last - first) * 6));
    // Counted by hand because Draw starts at vertex 0 and these runs start further on.
    ++stats.drawCalls;
    stats.triangles += int((last - first) * 2);
    first = last;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

// Draws the queued lines as vertex pairs with the billboard program and vertex buffer. They are
// depth-tested, so scene geometry hides the parts behind it.
void Renderer::Impl::DrawDebugLines(const glm::mat4& viewProjection) {
  const auto& lines = DebugDraw::Lines();
  if (lines.empty()) return;
  std::vector<ColorVertex> vertices;
  vertices.reserve(lines.size() * 2);
  for (const auto& l : lines) {
    // Both ends sample the middle of the white pixel, so the line's own colour is all that shows.
    vertices.push_back({l.from, {0.5f, 0.5f}, l.color});
    vertices.push_back({l.to, {0.5f, 0.5f}, l.color});
  }
  if (!color.Ready()) return;
  color.Use();
  glUniformMatrix4fv(color.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(color.U("uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glBindVertexArray(dynVao);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(ColorVertex)), vertices.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Draw(GL_LINES, GLsizei(vertices.size()), 0, 0);
  glDisable(GL_BLEND);
}

// ---------------------------------------------------------------------------------------
// read-back

namespace {
// Swaps rows from both ends towards the middle: of 5 rows, 0 trades with 4 and 1 with 3, and row 2
// stays. It works in the buffer it was given, with one spare row as extra memory.
std::vector<uint8_t> FlipRows(std::vector<uint8_t> px, int w, int h) {
  const size_t row = size_t(w) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = &px[size_t(y) * row];
    uint8_t* b = &px[size_t(h - 1 - y) * row];
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.begin(), tmp.end(), b);
  }
  return px;
}
}  // namespace

// Reads the window's framebuffer from its lower-left corner and returns RGBA bytes with the top
// row first. The call waits for the GPU to finish drawing; a size of zero or less gives an empty
// result.
std::vector<uint8_t> Renderer::ReadPixels(int width, int height) const {
  if (width <= 0 || height <= 0) return {};
  std::vector<uint8_t> px(size_t(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return FlipRows(std::move(px), width, height);
}

// Returns a render target's pixels, bringing its GPU copy up to date first. Unknown ids and
// ordinary textures, which have no framebuffer to read from, give an empty result.
std::vector<uint8_t> Renderer::ReadTexture(TextureId id) {
  GpuTexture* t = impl_->TextureFor(id);
  if (!t || !t->fbo) return {};
  std::vector<uint8_t> px(size_t(t->width) * t->height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return px;  // GL's first row of a render target already holds the picture's top row
}

}  // namespace arena
