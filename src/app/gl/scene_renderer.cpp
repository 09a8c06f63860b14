/*
 * Draws the editor's frame through a GL 3.3 core context. create builds the vertex arrays, the
 * buffers, the fixed program and four small textures; reset sizes the two glow targets to the
 * viewport. Each render applies queued texture uploads and refills the scene and line buffers only
 * when their revisions change. It then clears and draws either the texel view or the scene with
 * its overlays, followed by the light flares, the multisample resolve and the glow composite. The
 * main, post and vehicle programs are compiled on first use and cached, each with a tried flag,
 * and destroy deletes the GL objects so that create can begin again.
 */
#include "gl/scene_renderer.hpp"

#include <QFile>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <optional>
#include <utility>

#include "editor/editor.hpp"
#include "editor/frame.hpp"
#include "gl/shaders.hpp"
#include "maths/maths.hpp"
#include "model/instance_types.hpp"
#include "model/model.hpp"
#include "model/scale_class.hpp"
#include "scene/geometry_builder.hpp"

namespace tessarim {
namespace {

// Where the last build put the polygon in its instance's run; 0 for one added since (it is drawn
// after the next build), nothing for one the build skipped.
std::optional<GLint> polygonRunStart(const SceneGeometry& scene, int module, std::size_t polygon) {
  // Looks the polygon up in the per-module shading records that the last build stored. The result
  // is relative to the instance's run, so callers add the instance's first scene vertex.
  const std::vector<PolygonShading>& built = scene.polygons[module];
  if (polygon >= built.size()) return 0;
  if (built[polygon].firstVertex == notDrawn) return std::nullopt;
  return static_cast<GLint>(built[polygon].firstVertex);
}

// The device's perspective maps depth to 0..1; GL clips -1..1: z' = 2z - w.
constexpr Matrix depthToGl{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 2, 0}, {0, 0, -1, 1}}};

// Splits a 0xAARRGGBB word into red, green, blue and alpha in 0..1. For example, 0xFF808080 gives
// about {0.502, 0.502, 0.502, 1}, and 0x000000FF gives pure blue with alpha 0.
Float4 factorOf(std::uint32_t argb) {
  return {static_cast<float>((argb >> 16) & 0xFF) / 255,
          static_cast<float>((argb >> 8) & 0xFF) / 255, static_cast<float>(argb & 0xFF) / 255,
          static_cast<float>(argb >> 24) / 255};
}

Float4 grey(float g) {
  return {g, g, g, g};
}

// Sets attribute locations 0 to 6 from the x, nx, colour, u, u2, tx and bx fields. It acts on
// whichever vertex array and array buffer are bound, so callers bind both first.
void renderVertexLayout(QOpenGLFunctions_3_3_Core& gl) {
  const GLsizei stride = sizeof(RenderVertex);
  auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  gl.glEnableVertexAttribArray(0);
  gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(RenderVertex, x)));
  gl.glEnableVertexAttribArray(1);
  gl.glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(RenderVertex, nx)));
  gl.glEnableVertexAttribArray(2);
  // ARGB in a little-endian word is B, G, R, A in memory: the BGRA size reads it as RGBA.
  gl.glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           at(offsetof(RenderVertex, colour)));
  gl.glEnableVertexAttribArray(3);
  gl.glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(RenderVertex, u)));
  gl.glEnableVertexAttribArray(4);
  gl.glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(RenderVertex, u2)));
  gl.glEnableVertexAttribArray(5);
  gl.glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(RenderVertex, tx)));
  gl.glEnableVertexAttribArray(6);
  gl.glVertexAttribPointer(6, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(RenderVertex, bx)));
}

// Only locations 0 and 2 are set, the same locations as a RenderVertex's x and colour fields, so
// the fixed program can draw both kinds of vertex.
void lineVertexLayout(QOpenGLFunctions_3_3_Core& gl) {
  const GLsizei stride = sizeof(LineVertex);
  gl.glEnableVertexAttribArray(0);
  gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(LineVertex, x)));
  gl.glEnableVertexAttribArray(2);
  gl.glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<const void*>(offsetof(LineVertex, colour)));
}

// Unit sphere, 17 slices by 17 stacks, as a triangle list.
std::vector<RenderVertex> sphereMesh() {
  // Each of the 17 by 17 cells becomes two triangles, 17 * 17 * 6 = 1734 vertices. The pole rows
  // give degenerate triangles, and slice 17 lands on slice 0's angle, which closes the seam. On a
  // unit sphere the normal equals the point.
  constexpr int slices = 17, stacks = 17;
  auto point = [](int stack, int slice) {
    const float theta = pi * static_cast<float>(stack) / stacks,
                phi = 2 * pi * static_cast<float>(slice) / slices;
    const float x = std::sin(theta) * std::cos(phi), y = std::sin(theta) * std::sin(phi),
                z = std::cos(theta);
    return RenderVertex{x, y, z, x, y, z, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  };
  std::vector<RenderVertex> out;
  for (int st = 0; st < stacks; ++st) {
    for (int sl = 0; sl < slices; ++sl) {
      const RenderVertex a = point(st, sl), b = point(st + 1, sl), c = point(st + 1, sl + 1),
                         d = point(st, sl + 1);
      out.insert(out.end(), {a, b, c, c, d, a});
    }
  }
  return out;
}

// The light flare: white, alpha falling off from the centre.
RgbaImage flareImage() {
  // The distance r runs from 0 at the centre to 1 at the middle of each edge, and alpha is (1 - r)
  // squared. So r = 0.5 gives 0.25 * 255 = 63, and the corners, past r = 1, are fully clear.
  RgbaImage image{64, 64, std::vector<std::uint8_t>(64 * 64 * 4)};
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float dx = (static_cast<float>(x) - 31.5f) / 31.5f,
                  dy = (static_cast<float>(y) - 31.5f) / 31.5f;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1 - r, 0.0f, 1.0f);
      std::uint8_t* p = &image.pixels[(y * 64 + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(a * a * 255);
    }
  }
  return image;
}

// One graph-paper cell: dark, with a light line along two edges (the neighbours give the others).
RgbaImage gridImage() {
  // Only row 0 and column 0 are lit, at 200 grey; repeat wrapping draws each cell's other two
  // sides from the next tile. The graph-paper quad in create spans texture coordinates 0..1000
  // over 1000 units, one repeat per unit.
  RgbaImage image{32, 32, std::vector<std::uint8_t>(32 * 32 * 4)};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      std::uint8_t* p = &image.pixels[(y * 32 + x) * 4];
      const bool line = x == 0 || y == 0;
      p[0] = p[1] = p[2] = line ? 200 : 0;
      p[3] = 255;
    }
  }
  return image;
}

// Returns an empty string when the file cannot be opened; vehicleProgram treats empty text as no
// studio program.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

GLuint SceneRenderer::compile(const std::string& name, const char* vertexSource,
                              const char* fragmentSource, const std::string& defines) {
  // Both stages get the version line and the defines ahead of their own source, handed to GL as
  // two separate strings.
  const std::string header = "#version 330 core\n" + defines;
  auto stage = [&](GLenum type, const char* source) -> GLuint {
    const GLuint shader = glCreateShader(type);
    const char* parts[2] = {header.c_str(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      // The log is cut to 1024 characters. The message goes into problems_, and the stage returns
      // 0, which callers take as the program being left out.
      char log[1024] = {};
      glGetShaderInfoLog(shader, sizeof log, nullptr, log);
      problems_.push_back("The shading program \"" + name +
                          "\" does not compile; it is left out.\n\n" + log);
      glDeleteShader(shader);
      return 0;
    }
    return shader;
  };
  // One report per program: the fragment stage is not tried after the vertex stage failed.
  const GLuint vs = stage(GL_VERTEX_SHADER, vertexSource);
  if (vs == 0) return 0;
  const GLuint fs = stage(GL_FRAGMENT_SHADER, fragmentSource);
  if (fs == 0) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting attached shaders only marks them; GL frees them together with the program, or at once
  // if linking fails and the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    problems_.push_back("The shading program \"" + name + "\" does not link; it is left out.\n\n" +
                        log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

GLuint SceneRenderer::mainProgram(int pass) {
  // The tried flag keeps a failed compile at 0, reported once, instead of retrying it every frame;
  // create clears the flags.
  if (!mainTried_[pass]) {
    mainTried_[pass] = true;
    main_[pass] = compile("TShader P" + std::to_string(pass), shaders::mainVertex,
                          shaders::mainFragment, "#define PASS " + std::to_string(pass) + "\n");
  }
  return main_[pass];
}

GLuint SceneRenderer::postProgram(int technique) {
  // Technique 0 is the composite, and 1 and 2 are the two blur passes that drawGlow runs. The
  // index is also passed to the shader as TECHNIQUE.
  static const char* const techniques[3] = {"RenderNoLight", "GaussianH", "GaussianV"};
  if (!postTried_[technique]) {
    postTried_[technique] = true;
    post_[technique] = compile(techniques[technique], shaders::postVertex, shaders::postFragment,
                               "#define TECHNIQUE " + std::to_string(technique) + "\n");
  }
  return post_[technique];
}

GLuint SceneRenderer::vehicleProgram() {
  if (vehicleTried_) return vehicle_;
  vehicleTried_ = true;
  // The studio's own vehicle program, when TempPath holds one: both stages in one file, each
  // compiled with VERTEX or FRAGMENT defined.
  vehicleFromFile_ = false;
  // Falls back to the built-in program when the studio file is absent, empty or fails to compile,
  // and vehicleFromFile_ then stays false.
  if (!studioVehicle_.empty()) {
    const std::string vertexSource = "#define VERTEX\n" + studioVehicle_,
                      fragmentSource = "#define FRAGMENT\n" + studioVehicle_;
    vehicle_ = compile("VehicleShader.glsl", vertexSource.c_str(), fragmentSource.c_str(), "");
    vehicleFromFile_ = vehicle_ != 0;
  }
  if (vehicle_ == 0)
    vehicle_ = compile("Vehicles", shaders::vehicleVertex, shaders::vehicleFragment, "");
  return vehicle_;
}

void SceneRenderer::create(const std::string& tempPath) {
  // Must come first: every GL call below goes through the resolved functions, and the texture
  // store borrows them through this same object.
  initializeOpenGLFunctions();
  rendererName_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  QOpenGLFunctions_3_3_Core& functions = *this;
  textures_ = std::make_unique<GlTextureStore>(functions);

  glGenVertexArrays(1, &sceneVao_);
  glGenBuffers(1, &sceneVbo_);
  glBindVertexArray(sceneVao_);
  glBindBuffer(GL_ARRAY_BUFFER, sceneVbo_);
  renderVertexLayout(*this);

  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  // Room for twenty vertices. Vertices 0..11 hold the scene's canvas quad, which the texel view
  // draws as a fill of 0..5 and an outline of 6..11. Vertices 12..17 hold the graph paper and
  // 18..19 the texel-view edge.
  glBufferData(GL_ARRAY_BUFFER, 20 * sizeof(RenderVertex), nullptr, GL_DYNAMIC_DRAW);
  // Vertices 12..17: the graph paper, -500..500 with texels 0..1000, for the device's life.
  const RenderVertex corner[4] = {
      {-500, -500, 0, 0, 0, 1, 0xFFFFFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {500, -500, 0, 0, 0, 1, 0xFFFFFFFF, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {500, 500, 0, 0, 0, 1, 0xFFFFFFFF, 1000, 1000, 0, 0, 0, 0, 0, 0, 0, 0},
      {-500, 500, 0, 0, 0, 1, 0xFFFFFFFF, 0, 1000, 0, 0, 0, 0, 0, 0, 0, 0}};
  const RenderVertex quad[6] = {corner[0], corner[1], corner[2], corner[2], corner[3], corner[0]};
  glBufferSubData(GL_ARRAY_BUFFER, 12 * sizeof(RenderVertex), sizeof quad, quad);
  renderVertexLayout(*this);

  const std::vector<RenderVertex> sphere = sphereMesh();
  sphereVertices_ = static_cast<GLsizei>(sphere.size());
  glGenVertexArrays(1, &sphereVao_);
  glGenBuffers(1, &sphereVbo_);
  glBindVertexArray(sphereVao_);
  glBindBuffer(GL_ARRAY_BUFFER, sphereVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sphere.size() * sizeof(RenderVertex)),
               sphere.data(), GL_STATIC_DRAW);
  renderVertexLayout(*this);

  // The line and sprite arrays share the LineVertex layout. The line buffer gets storage only in
  // uploadScene; the sprite buffer gets a fixed 255 vertices, the cap that uploadScene keeps to.
  for (auto [vao, vbo] : {std::pair{&lineVao_, &lineVbo_}, std::pair{&spriteVao_, &spriteVbo_}}) {
    glGenVertexArrays(1, vao);
    glGenBuffers(1, vbo);
    glBindVertexArray(*vao);
    glBindBuffer(GL_ARRAY_BUFFER, *vbo);
    lineVertexLayout(*this);
  }
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  glBufferData(GL_ARRAY_BUFFER, 255 * sizeof(LineVertex), nullptr, GL_DYNAMIC_DRAW);

  // Four clip-space corners, drawn as a triangle strip, cover the screen for the post passes.
  const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glGenVertexArrays(1, &screenVao_);
  glGenBuffers(1, &screenVbo_);
  glBindVertexArray(screenVao_);
  glBindBuffer(GL_ARRAY_BUFFER, screenVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);

  fixed_ = compile("fixed", shaders::fixedVertex, shaders::fixedFragment, "");
  // The other programs are compiled when first drawn with: a software renderer spends a good
  // part of the start-up on programs the document may never use.
  mainTried_ = {};
  postTried_ = {};
  vehicleTried_ = false;
  studioVehicle_ = readText(tempPath + "/VehicleShader.glsl");

  // The white and black pixels stand in for absent maps; the flare and the grid get mip chains.
  const RgbaImage whitePixel{1, 1, {255, 255, 255, 255}}, blackPixel{1, 1, {0, 0, 0, 255}};
  white_ = makeTexture(*this, whitePixel, false);
  black_ = makeTexture(*this, blackPixel, false);
  flare_ = makeTexture(*this, flareImage(), true);
  grid_ = makeTexture(*this, gridImage(), true);
  created_ = true;
}

void SceneRenderer::reset(int width, int height, GLuint targetFramebuffer) {
  // At least 1 by 1, so the glow textures never get a zero size.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  targetFbo_ = targetFramebuffer;
  multisample_.release(*this);  // made again at the new size when next drawn with
  for (int k = 0; k < 2; ++k) {
    // The objects are made once, and their storage is reallocated at each new size, which discards
    // the previous glow contents.
    if (glowTexture_[k] == 0) glGenTextures(1, &glowTexture_[k]);
    if (glowFbo_[k] == 0) glGenFramebuffers(1, &glowFbo_[k]);
    glBindTexture(GL_TEXTURE_2D, glowTexture_[k]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, glowFbo_[k]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glowTexture_[k], 0);
  }
  // The loop leaves the last glow framebuffer bound, so drawing is pointed back at the target.
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
}

void SceneRenderer::destroy() {
  if (!created_) return;
  GLuint buffers[] = {sceneVbo_, lineVbo_, spriteVbo_, quadVbo_, sphereVbo_, screenVbo_};
  glDeleteBuffers(6, buffers);
  GLuint arrays[] = {sceneVao_, lineVao_, spriteVao_, quadVao_, sphereVao_, screenVao_};
  glDeleteVertexArrays(6, arrays);
  // The programs go back to 0 but their tried flags stay set; create clears those flags before the
  // next use.
  for (GLuint& p : main_) glDeleteProgram(std::exchange(p, 0));
  for (GLuint& p : post_) glDeleteProgram(std::exchange(p, 0));
  glDeleteProgram(std::exchange(fixed_, 0));
  glDeleteProgram(std::exchange(vehicle_, 0));
  GLuint textures[] = {white_, black_, flare_, grid_, glowTexture_[0], glowTexture_[1]};
  glDeleteTextures(6, textures);
  glDeleteFramebuffers(2, glowFbo_);
  multisample_.destroy(*this);
  glowFbo_[0] = glowFbo_[1] = glowTexture_[0] = glowTexture_[1] = 0;
  textures_->releaseAll();
  // Queued uploads are dropped together with the textures they would have replaced.
  pendingTextures_.clear();
  uploadedScene_ = uploadedLines_ = ~0ull;
  // Capacities of 0 make the next uploadScene allocate fresh storage for both buffers.
  sceneCapacity_ = lineCapacity_ = 0;
  created_ = false;
}

void SceneRenderer::setMatrix(GLuint program, const char* name, const Matrix& m) {
  glUniformMatrix4fv(uniform(program, name), 1, GL_FALSE, &m[0][0]);
}

void SceneRenderer::setVec4(GLuint program, const char* name, const Float4& v) {
  glUniform4f(uniform(program, name), v[0], v[1], v[2], v[3]);
}

void SceneRenderer::bindTexture(int unit, GLuint texture, GLenum target) {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(target, texture);
}

void SceneRenderer::useFixed(const Matrix& wvp, int mode, const Float4& factor, bool stage0,
                             bool stage1) {
  glUseProgram(fixed_);
  setMatrix(fixed_, "worldViewProj", wvp);
  glUniform1i(uniform(fixed_, "mode"), mode);
  setVec4(fixed_, "factor", factor);
  glUniform1i(uniform(fixed_, "stage0"), stage0);
  glUniform1i(uniform(fixed_, "stage1"), stage1);
  glUniform1i(uniform(fixed_, "stage1SecondSet"), 0);
  glUniform1i(uniform(fixed_, "texture0"), 0);
  glUniform1i(uniform(fixed_, "texture1"), 1);
  setVec4(fixed_, "uvTransform0", {1, 1, 0, 0});
  setVec4(fixed_, "uvTransform1", {1, 1, 0, 0});
  glUniform1f(uniform(fixed_, "pointSize"), 1);
}

void SceneRenderer::drawRange(GLint first, GLsizei count, GLenum mode) {
  // A zero or negative count draws nothing, so callers need not check for empty runs.
  if (count > 0) glDrawArrays(mode, first, count);
}

// Uploads only what changed since the last frame: the scene after a rebuild, the lines after
// theirs. The buffers grow to the largest scene seen and are refilled in place.
void SceneRenderer::uploadScene(const Editor& editor) {
  const FrameState& f = editor.frame;
  const SceneGeometry& scene = editor.scene;
  if (uploadedScene_ != f.sceneRevision) {
    glBindBuffer(GL_ARRAY_BUFFER, sceneVbo_);
    const std::size_t bytes = scene.vertices.size() * sizeof(RenderVertex);
    if (bytes > sceneCapacity_) {
      // Allocates a quarter more than needed. For example, 1000 bytes allocate 1250, so a scene of
      // 1200 bytes refills in place and one of 1300 reallocates to 1625. glBufferData discards the
      // old contents, which the full upload then replaces.
      sceneCapacity_ = bytes + bytes / 4;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sceneCapacity_), nullptr,
                   GL_DYNAMIC_DRAW);
    }
    if (bytes > 0)
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), scene.vertices.data());
    // The canvas quad goes to the start of the quad buffer, leaving the graph paper at 12..17
    // untouched.
    if (scene.hasCanvasQuad) {
      glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
      glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof scene.canvasQuad, scene.canvasQuad.data());
    }
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    // At most 255 sprites, the size that create gave this buffer.
    const std::size_t sprites = std::min<std::size_t>(scene.lightSprites.size(), 255);
    if (sprites > 0)
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sprites * sizeof(LineVertex)),
                      scene.lightSprites.data());
  }
  // The lines are restaged when either revision changes, because the per-module normals come from
  // the scene.
  if (uploadedScene_ != f.sceneRevision || uploadedLines_ != f.lineRevision) {
    lineStaging_.clear();
    for (int m = 0; m < maxModules; ++m) {
      // The buffer holds each module's normals, then the frame's line list, then the connectors.
      // The first and count members recorded here locate each part for drawOverlays.
      normalFirst_[m] = static_cast<GLint>(lineStaging_.size());
      normalCount_[m] = static_cast<GLsizei>(scene.normalLines[m].size());
      lineStaging_.insert(lineStaging_.end(), scene.normalLines[m].begin(),
                          scene.normalLines[m].end());
    }
    lineListFirst_ = static_cast<GLint>(lineStaging_.size());
    lineStaging_.insert(lineStaging_.end(), f.lineList.begin(), f.lineList.end());
    connectorFirst_ = static_cast<GLint>(lineStaging_.size());
    lineStaging_.insert(lineStaging_.end(), f.connectorLines.begin(), f.connectorLines.end());
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    const std::size_t bytes = lineStaging_.size() * sizeof(LineVertex);
    if (bytes > lineCapacity_) {
      lineCapacity_ = bytes + bytes / 4;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineCapacity_), nullptr,
                   GL_DYNAMIC_DRAW);
    }
    if (bytes > 0)
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), lineStaging_.data());
    uploadedLines_ = f.lineRevision;
  }
  // Recorded last, so the line check above still compares against the previous scene revision.
  uploadedScene_ = f.sceneRevision;
}

void SceneRenderer::queueTextures(TextureUploads uploads) {
  queueTextureUploads(pendingTextures_, std::move(uploads));
}

// Runs at the start of render, before any draw reads the textures, and empties the queue so
// nothing is applied twice.
void SceneRenderer::applyQueuedTextures() {
  applyTextureUploads(pendingTextures_, *textures_);
  pendingTextures_.clear();
}

TextureTarget& SceneRenderer::textureTarget() {
  return *textures_;
}

void SceneRenderer::render(const Editor& editor) {
  const Model& model = editor.model();
  const FrameState& f = editor.frame;
  const ViewOptions& view = model.settings.view;
  glViewport(0, 0, width_, height_);
  // Every later matrix ends in projection_, so the camera projection's 0..1 depth is remapped once
  // per frame.
  projection_ = multiply(f.camera.projection, depthToGl);

  applyQueuedTextures();
  uploadScene(editor);

  const auto rgba = clearColour(editor.user.backgroundColor, f.ambient);
  // Multisampling costs four samples a pixel on a software renderer, so the frame only goes
  // through the multisampled buffer while both settings ask for it.
  const bool wantSamples = view.productionLighting && view.lightingSliders;
  const bool multisampled = wantSamples && multisample_.bind(*this, width_, height_, problems_);
  // A buffer that failed was deleted while bound, which leaves the context's own bound.
  if (wantSamples && !multisampled) glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  glClearColor(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f);
  glClearDepth(1.0);
  glClearStencil(0);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The colour and depth masks are reopened before clearing, because a mirror instance in the last
  // frame left alpha writes off.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Point sizes come from the program, which is how the flares set pointSize.
  glEnable(GL_PROGRAM_POINT_SIZE);
  // The device culls triangles that turn counter-clockwise as seen on the screen; GL judges the
  // same turn, so clockwise triangles are GL's front faces.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);

  if (view.texelView) {
    drawTexelView(editor);
  } else {
    drawScene(editor);
    drawOverlays(editor);
  }
  drawLights(editor);
  // Resolved before the glow: its composite is a screen-filling quad that gives every sample of
  // a pixel the same colour, so blending over the averaged pixel is the same picture at a
  // quarter of the work, and the glow pass needs nothing of the scene's depth.
  if (multisampled) multisample_.resolve(*this, targetFbo_);
  if (!view.texelView) drawGlow(editor);

  // Restores the default state for whatever else draws on this context after the frame.
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::drawScene(const Editor& editor) {
  const Model& model = editor.model();
  // drawOrder fills order_ and sortedSelection fills selectedKeys_; planInstance reads
  // selectedKeys_ through the draw context.
  drawOrder(model, editor.frame.poses, editor.frame.sceneExtent, order_);
  sortedSelection(model.selection, selectedKeys_);
  glBindVertexArray(sceneVao_);
  for (const DrawItem& item : order_) drawInstance(editor, item.module, item.instance);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void SceneRenderer::drawInstance(const Editor& editor, int m, int i) {
  const Model& model = editor.model();
  const FrameState& f = editor.frame;
  // Until its first use the vehicle program is taken to work; a failure then is reported once
  // and later frames draw those instances the other way.
  const DrawContext context{f, editor.user, !vehicleTried_ || vehicle_ != 0, &selectedKeys_};
  const InstanceDrawPlan plan = planInstance(model, context, m, i);
  // A plan that is not visible draws nothing, not even its highlight.
  if (!plan.visible) return;
  const Module& module = model.document().module[m];
  const Instance& t = module.instances[i];
  const InstanceRun run = instanceRun(editor.scene, m, static_cast<std::size_t>(i));
  const GLint first = run.firstSceneVertex;
  // The instance's vertices form one contiguous run of triangles in the scene buffer, three
  // vertices to a triangle.
  const GLsizei count = run.triangleCount * 3;
  const Matrix& world = f.poses.instance(m, i).world;
  const Matrix wvp = multiply(multiply(world, f.camera.view), projection_);
  glBindVertexArray(sceneVao_);
  if (plan.cull) {
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
  }

  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  // A blink of 0 gives 0.4 grey and a blink of 1 gives full white.
  const float g = 0.4f + 0.6f * f.blink;
  if (!plan.highlightPolygons.empty()) {
    useFixed(wvp, 1, grey(g));
    for (int p : plan.highlightPolygons) {
      if (p < 0 || static_cast<std::size_t>(p) >= module.polygons.size()) continue;
      const Polygon& polygon = module.polygons[p];
      if (const auto start = polygonRunStart(editor.scene, m, static_cast<std::size_t>(p)))
        drawRange(first + *start, polygon.sides == 4 ? 6 : 3);
    }
  } else if (plan.highlightWhole) {
    useFixed(wvp, 1, grey(g));
    drawRange(first, count);
  }
  // Wireframe-only instances stop here, after putting the fill mode back.
  if (plan.wireframeOnly) {
    if (plan.pulseWireframe) {
      useFixed(wvp, 1, pulseColour(f.blink));
    } else {
      useFixed(wvp, 0, {1, 1, 1, 1});
    }
    drawRange(first, count);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    return;
  }
  if (plan.pulseWireframe) {
    useFixed(wvp, 1, pulseColour(f.blink));
    drawRange(first, count);
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

  if (plan.blend != Blend::none) {
    glEnable(GL_BLEND);
    if (plan.blend == Blend::alpha) {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      // The other blend mode adds the source onto the frame, weighted by the source's own colour.
      glBlendFunc(GL_SRC_COLOR, GL_ONE);
    }
  }
  // GL_ALWAYS is reset to GL_LESS together with the blend straight after shading.
  if (plan.depthAlways) glDepthFunc(GL_ALWAYS);
  shade(editor, plan, m, i, world);

  glDisable(GL_BLEND);
  glDepthFunc(GL_LESS);
  // After a mirror, alpha writes stay off and depth writes stay on for the instances drawn after
  // it, until render reopens the mask before the next clear.
  if (t.type == instance_type::mirror) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glDepthMask(GL_TRUE);
  }
}

void SceneRenderer::shade(const Editor& editor, const InstanceDrawPlan& plan, int m, int i,
                          const Matrix& world) {
  const Model& model = editor.model();
  const FrameState& f = editor.frame;
  const Instance& t = model.document().module[m].instances[i];
  const InstanceRun run = instanceRun(editor.scene, m, static_cast<std::size_t>(i));
  const GLint first = run.firstSceneVertex;
  const GLsizei count = run.triangleCount * 3;
  const Matrix wvp = multiply(multiply(world, f.camera.view), projection_);
  auto map = [&](int slot) {
    // A slot without a loaded map, or any slot of an instance drawn untextured, samples the black
    // texture.
    const GLuint id = plan.textured && hasMap(f, m, slot) ? textures_->texture(m, slot) : 0;
    return id != 0 ? id : black_;
  };

  switch (plan.path) {
    case ShadingPath::scrolling:
    case ShadingPath::ageBlend: {
      const bool base = plan.textured && hasMap(f, m, textfile),
                 light = plan.textured && hasMap(f, m, lightfile);
      bindTexture(0, map(textfile));
      bindTexture(1, map(lightfile));
      if (plan.path == ShadingPath::ageBlend) {
        useFixed(wvp, 5, {1, 1, 1, plan.ageAlpha});
      } else {
        useFixed(wvp, 0, {1, 1, 1, 1}, base, light);
        // The scroll goes in the fourth component of both stages' uv transforms.
        setVec4(fixed_, "uvTransform0", {1, 1, 0, plan.textureScroll});
        setVec4(fixed_, "uvTransform1", {1, 1, 0, plan.textureScroll});
      }
      drawRange(first, count);
      return;
    }
    case ShadingPath::vehicle: {
      const GLuint p = vehicleProgram();
      if (p == 0) return;
      glUseProgram(p);
      const VehicleParams& v = plan.vehicle;
      setMatrix(p, "matWorldViewProj", wvp);
      setMatrix(p, "matWorld", world);
      const auto inverseWorld = inverse(world);
      // When world has no inverse, the identity is sent in place of its inverse transpose.
      Matrix inverseTranspose = identityMatrix();
      if (inverseWorld) {
        for (int r = 0; r < 4; ++r) {
          for (int c = 0; c < 4; ++c) inverseTranspose[r][c] = (*inverseWorld)[c][r];
        }
      }
      setMatrix(p, "matInverseTranspose", inverseTranspose);
      setVec4(p, "vecCameraPosition", v.cameraPosition);
      setVec4(p, "colAmbient", v.colAmbient);
      setVec4(p, "colSunlight", v.colSunlight);
      setVec4(p, "vecSunlight", v.vecSunlight);
      setVec4(p, "tDim", v.tDim);
      setVec4(p, "colInstance", v.colInstance);
      setVec4(p, "vecCameraDirectionWorld", v.cameraDirectionWorld);
      // The seven flags are copied into a GLint array for glUniform1iv.
      GLint flags[7];
      for (int k = 0; k < 7; ++k) flags[k] = v.flags[k];
      glUniform1iv(uniform(p, "flags"), 7, flags);
      struct Sampler {
        const char* name;
        int slot;
      };
      const Sampler samplers[] = {
          {"ReflectTexture", reflectfile}, {"HeightTexture", normalMapSlot},
          {"ColorTexture", textfile},      {"OverlayTexture", overlayfile},
          {"DiffuseTexture", lightfile},   {"VisibleTexture", visibilityfile},
          {"GrimeTexture", grimefile},     {"DetailAlpha", controlfile},
          {"DetailTexture", detailfile}};
      // The nine samplers take units 0 to 8 in the listed order.
      int unit = 0;
      for (const Sampler& s : samplers) {
        bindTexture(unit, map(s.slot));
        glUniform1i(uniform(p, s.name), unit++);
      }
      drawRange(first, count);
      return;
    }
    default:
      break;
  }

  // Paths A, C, D and G: the main program's pass.
  const MainParams& params = plan.main;
  const GLuint p = mainProgram(params.pass);
  if (p == 0) return;
  glUseProgram(p);
  setMatrix(p, "matWorldViewProj", wvp);
  setMatrix(p, "matWorld", world);
  setVec4(p, "clouduv", params.clouduv);
  setVec4(p, "ambient", params.ambient);
  setVec4(p, "Sunlight", params.sunlight);
  setVec4(p, "SpotDir", params.spotDir);
  setVec4(p, "shiplight", params.shiplight);
  setVec4(p, "Radiosity", params.radiosity);
  setVec4(p, "Features", params.features);
  setVec4(p, "BlackAlpha", params.blackAlpha);
  glUniform1f(uniform(p, "Motion"), params.motion);
  // The reentry volume is used only on windshields, only while the view asks for it, and only when
  // a volume is held.
  const bool reentry = t.type == instance_type::windshield && model.settings.view.reentryEffect &&
                       textures_->reentry() != 0;
  glUniform1i(uniform(p, "reentry"), reentry);
  const char* names[] = {"ColorMap", "ColorMap2", "CloudMap", "RoadsMap", "RoadsMap2", "AlphaMap"};
  // Scene textures not held are bound as black: the terrain pass then shows its bare-ground
  // brown, the building pass draws without window colours.
  auto scene = [&](SceneTexture which) {
    const GLuint id = textures_->sceneTexture(which);
    return id != 0 ? id : black_;
  };
  const bool terrain = plan.path == ShadingPath::terrain;
  const GLuint bound[] = {terrain ? scene(SceneTexture::terrain) : map(textfile), map(lightfile),
                          plan.path == ShadingPath::cityBuilding
                              ? scene(SceneTexture::windowColormap)
                              : map(overlayfile),
                          black_, black_,
                          // The hull map multiplies by the nameplate; until there is one it
                          // leaves the colour as it is.
                          white_};
  // Units 0 to 5 carry the six named maps; the 3D reentry volume goes on unit 6 and is bound even
  // when its id is 0.
  for (int k = 0; k < 6; ++k) {
    bindTexture(k, bound[k]);
    glUniform1i(uniform(p, names[k]), k);
  }
  bindTexture(6, textures_->reentry(), GL_TEXTURE_3D);
  glUniform1i(uniform(p, "ReentryMap"), 6);
  if (!terrain || model.tileRecords.empty()) {
    drawRange(first, count);
    return;
  }
  // The ground is drawn tile by tile, each with its piece's day and light images.
  for (const TileRecord& tile : model.tileRecords) {
    const GLuint day = textures_->piece(tile.piece, false),
                 light = textures_->piece(tile.piece, true);
    bindTexture(3, day != 0 ? day : black_);
    bindTexture(4, light != 0 ? light : black_);
    setVec4(p, "Features", {day != 0 ? 1.0f : 0.0f, 0, 0, 0});
    const GLint tileFirst = first + tile.firstVertex;
    // Clamped to the end of the instance's run. With first 100, count 300 and a tile at 250 of 40
    // triangles, 120 vertices are wanted but only 400 - 350 = 50 remain.
    const GLsizei tileCount = std::min<GLsizei>(tile.triangleCount * 3, first + count - tileFirst);
    if (tile.firstVertex >= 0 && tileCount > 0) drawRange(tileFirst, tileCount);
  }
}

void SceneRenderer::drawTexelView(const Editor& editor) {
  const Model& model = editor.model();
  const FrameState& f = editor.frame;
  const Selection& s = model.selection;
  glDisable(GL_CULL_FACE);
  const int m = s.currentModule;
  // Without a valid current module, nothing at all is drawn, not even the canvas quad.
  if (m < 0 || m >= model.document().wldfiles) return;
  const Module& module = model.document().module[m];
  // No world matrix is applied: the texel view draws the run's vertices exactly as the build
  // stored them.
  const Matrix wvp = multiply(f.camera.view, projection_);
  const bool instanceOk = s.currentInstance >= 0 &&
                          static_cast<std::size_t>(s.currentInstance) < module.instances.size();
  // The current instance's run, or the first instance's when none is current.
  const bool any = instanceOk || !module.instances.empty();
  const InstanceRun run =
      instanceRun(editor.scene, m, instanceOk ? static_cast<std::size_t>(s.currentInstance) : 0);
  glBindVertexArray(sceneVao_);
  if (any && !module.polygons.empty()) {
    const EditingState& editing = editor.editing;
    if (editing.sourceEdgeSet) {
      // First, so that the wireframe over it fails the depth test and leaves it showing.
      const int set = model.settings.view.texelMapIndex == 4 ? 1 : 0;
      const std::array<Vec3, 2> ends = texelViewEdge(module, set, editing.sourceEdgeTexels);
      RenderVertex edge[2]{};
      for (int k = 0; k < 2; ++k) {
        edge[k].x = ends[k].x;
        edge[k].y = ends[k].y;
        edge[k].z = ends[k].z;
      }
      glBindVertexArray(quadVao_);
      glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
      // The edge goes into vertices 18 and 19 of the quad buffer, past the canvas quad and the
      // graph paper.
      glBufferSubData(GL_ARRAY_BUFFER, 18 * sizeof(RenderVertex), sizeof edge, edge);
      useFixed(wvp, 1, pulseColour(f.blink));
      drawRange(18, 2, GL_LINES);
      glBindVertexArray(sceneVao_);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    useFixed(wvp, 0, {1, 1, 1, 1});
    drawRange(run.firstSceneVertex, run.triangleCount * 3);
    if (s.currentPolygon >= 0 &&
        static_cast<std::size_t>(s.currentPolygon) < module.polygons.size()) {
      const Polygon& p = module.polygons[s.currentPolygon];
      useFixed(wvp, 1, grey(1 - f.blink));
      if (const auto start =
              polygonRunStart(editor.scene, m, static_cast<std::size_t>(s.currentPolygon)))
        drawRange(run.firstSceneVertex + *start, p.sides == 4 ? 6 : 3);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    static constexpr int shownSlot[8] = {textfile,    lightfile, reflectfile,    heightfile,
                                         overlayfile, grimefile, visibilityfile, detailfile};
    // The index wraps every 8, so index 9 shows the light map just as index 1 does.
    const int index = model.settings.view.texelMapIndex % 8;
    const int slot = shownSlot[index];
    if (hasMap(f, m, slot)) {
      bindTexture(0, textures_->texture(m, slot));
      // The detail view pairs the detail map with the control map on unit 1, using white when no
      // control map is loaded, and repeats it four times in each direction.
      if (index == 7) {
        bindTexture(1, hasMap(f, m, controlfile) ? textures_->texture(m, controlfile) : white_);
        useFixed(wvp, 4, {1, 1, 1, 1});
        setVec4(fixed_, "uvTransform0", {4, 4, 0, 0});
      } else {
        useFixed(wvp, index == 6 ? 3 : 2, {1, 1, 1, 1});
        // The overlay is laid out and sampled by texel set 1.
        if (index == 4) glUniform1i(uniform(fixed_, "stage1SecondSet"), 1);
      }
    } else {
      useFixed(wvp, 0, {1, 1, 1, 1});
    }
    drawRange(run.firstSceneVertex, run.triangleCount * 3);
  }
  if (editor.scene.hasCanvasQuad) {
    glBindVertexArray(quadVao_);
    useFixed(wvp, 1, factorOf(0xFFFF0000));
    // Draws the canvas outline (6..11) as a red line strip, then its fill (0..5) in grey.
    drawRange(6, 6, GL_LINE_STRIP);
    useFixed(wvp, 1, factorOf(0xFF808080));
    drawRange(0, 6);
  }
  if (any && (s.currentPolygon >= 0 || s.currentPolygon == -2)) {
    glBindVertexArray(sceneVao_);
    // GL_LEQUAL lets the highlight pass over the fill drawn at the same depth.
    glDepthFunc(GL_LEQUAL);
    useFixed(wvp, 1, grey(0.4f + 0.6f * f.blink));
    auto highlight = [&](int index) {
      if (index < 0 || static_cast<std::size_t>(index) >= module.polygons.size()) return;
      const Polygon& p = module.polygons[static_cast<std::size_t>(index)];
      if (const auto start = polygonRunStart(editor.scene, m, static_cast<std::size_t>(index)))
        drawRange(run.firstSceneVertex + *start, p.sides == 4 ? 6 : 3);
    };
    // A current polygon of -2 highlights the whole selected list instead of a single polygon.
    if (s.currentPolygon == -2) {
      for (int index : s.selectedPolygons) highlight(index);
    } else {
      highlight(s.currentPolygon);
    }
    glDepthFunc(GL_LESS);
  }
}

void SceneRenderer::drawOverlays(const Editor& editor) {
  const Model& model = editor.model();
  const FrameState& f = editor.frame;
  const ViewOptions& view = model.settings.view;
  const Selection& s = model.selection;
  const Matrix viewProj = multiply(f.camera.view, projection_);
  glDisable(GL_CULL_FACE);

  if (view.boundingSpheres) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(sphereVao_);
    const bool anyCurrent = s.currentInstance >= 0;
    // In a city, the last module gets no bounding spheres.
    const int modules =
        isCity(model.document()) ? model.document().wldfiles - 1 : model.document().wldfiles;
    for (int m = 0; m < modules; ++m) {
      const Module& module = model.document().module[m];
      const float k = static_cast<float>(unitKilometres(module.scaleClass));
      for (std::size_t i = 0; i < module.instances.size(); ++i) {
        const Instance& t = module.instances[i];
        if (t.type == instance_type::noBoundingSphere || t.type == instance_type::cargoBay ||
            t.group == 997)
          continue;
        const bool current = s.currentModule == m && s.currentInstance == static_cast<int>(i);
        // While an instance is current, only its sphere is drawn, and it is drawn in lines.
        if (anyCurrent && !current) continue;
        const float radius = t.type == instance_type::placeholderSmall    ? 0.013355330f
                             : t.type == instance_type::placeholderMedium ? 0.023909660f
                             : t.type == instance_type::placeholderLarge
                                 ? 0.034464002f
                                 : model.status.module[m].boundingRadius;
        // The unit sphere is scaled to the radius, then moved to the location multiplied by
        // unitKilometres of the module's scale class.
        const Matrix world =
            multiply(scaling(radius, radius, radius),
                     translation(t.location[0] * k, t.location[1] * k, t.location[2] * k));
        glPolygonMode(GL_FRONT_AND_BACK, current ? GL_LINE : GL_FILL);
        // Blended through GL_SRC_COLOR: the current sphere weights at full blue, the others at
        // half.
        useFixed(multiply(world, viewProj), 1, factorOf(current ? 0x000000FF : 0x00000080));
        drawRange(0, sphereVertices_);
      }
    }
    const float e = f.sceneExtent;
    // Adds a green sphere around the origin whose radius is the scene extent.
    useFixed(multiply(scaling(e, e, e), viewProj), 1, factorOf(0x00008000));
    drawRange(0, sphereVertices_);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LESS);
  }

  // Normals and the line list are drawn only with showNormals; connector lines are drawn every
  // frame.
  glBindVertexArray(lineVao_);
  if (view.showNormals) {
    for (int m = 0; m < model.document().wldfiles; ++m) {
      const Module& module = model.document().module[m];
      if (normalCount_[m] <= 0) continue;
      for (std::size_t i = 0; i < module.instances.size(); ++i) {
        // Without allModules, only the current instance shows its module's normals.
        if (!view.allModules && !(s.currentModule == m && s.currentInstance == static_cast<int>(i)))
          continue;
        useFixed(multiply(f.poses.instance(m, i).world, viewProj), 0, {1, 1, 1, 1});
        drawRange(normalFirst_[m], normalCount_[m], GL_LINES);
      }
    }
    useFixed(viewProj, 0, {1, 1, 1, 1});
    drawRange(lineListFirst_, static_cast<GLsizei>(f.lineList.size()), GL_LINES);
  }

  // Connector lines, the current and the animated one pulsing.
  const int lines = static_cast<int>(f.connectorLines.size() / 2);
  for (int c = 0; c < lines && c < static_cast<int>(model.document().connectors.size()); ++c) {
    const int system = model.document().connectors[c].system;
    // System 0 is always shown; the other systems follow their view switch.
    if (system < 0 || system > systemCount || !(system == 0 || view.systemShown[system])) continue;
    const bool marked = c == view.currentConnector || c == f.connectorIndex;
    useFixed(viewProj, 0, marked ? grey(0.4f + 0.6f * f.blink) : Float4{1, 1, 1, 1});
    // Each connector owns two consecutive vertices, in connector order.
    drawRange(connectorFirst_ + 2 * c, 2, GL_LINES);
  }

  const bool moduleOk = s.currentModule >= 0 && s.currentModule < model.document().wldfiles;
  if (view.graphPaper && moduleOk) {
    glBindVertexArray(quadVao_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    bindTexture(0, grid_);
    useFixed(multiply(graphPaperWorld(model, f), viewProj), 0, {1, 1, 1, 1}, true);
    drawRange(12, 6);
    glDisable(GL_BLEND);
  }
}

void SceneRenderer::drawLights(const Editor& editor) {
  const Model& model = editor.model();
  const FrameState& f = editor.frame;
  const ViewOptions& view = model.settings.view;
  // Draws no more lights than there are built sprites or than the document counts.
  const int count = std::min<int>(static_cast<int>(editor.scene.lightSprites.size()),
                                  model.document().lightCount);
  if (!view.showLights || count <= 0) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glDepthFunc(GL_LEQUAL);
  // Depth writes are off so flares do not hide one another, while the depth test still hides them
  // behind geometry.
  glDepthMask(GL_FALSE);
  glBindVertexArray(spriteVao_);
  bindTexture(0, flare_);
  useFixed(multiply(f.camera.view, projection_), 6, {1, 1, 1, 1});
  const Vec3 camera = f.camera.direction;
  for (int i = 0; i < count; ++i) {
    const Light& light = model.document().lights[i];
    const LightPose& sequence = f.poses.light(i);
    const bool lit =
        !view.animateLights || (light.sequence & sequence.cursor) != 0 || light.effectType == 1.5f;
    const bool shown = !isAssembly(model.document()) || light.attached < 1 ||
                       (light.attached % 2 != 0 && model.motion.extended);
    if (!lit || !shown) continue;
    // The base size falls with zoom: a zoomPosition of 1024 gives 300.
    float size = 307200.0f / static_cast<float>(f.camera.zoomPosition);
    const Vec3 normal{light.normal[0], light.normal[1], light.normal[2]};
    float facing = dot(normal, camera);
    if (light.effectType == 1.5f) {
      // Type 1.5 turns its facing about the normal by phase / secondsPerCycle of a full turn, and
      // a zero period gives no turn. Either side of the turned direction counts as facing.
      const float turn =
          light.secondsPerCycle != 0 ? sequence.phase * 2 * pi / light.secondsPerCycle : 0;
      facing = dot(transformNormal({-1, 0, 0}, rotationAxis(normalise(normal), turn)), camera);
      facing = std::abs(facing);
    }
    if (light.effectType == 1.0f) {
      // Type 1.0 shrinks with facing down to nothing; type 0.5 doubles in size when facing at all
      // and vanishes otherwise.
      size *= std::max(facing, 0.0f);
    } else if (light.effectType == 0.5f) {
      size = facing > 0 ? size * 2 : 0;
    } else if (light.effectType == 2.0f || light.effectType == 1.5f) {
      // A sharp lobe: a facing of 0.9 gives 0.9^8, about 0.43, times 4, about 1.72 of the base
      // size.
      size *= 4 * std::pow(facing, 8.0f);
    }
    if (size <= 0) continue;
    glUniform1f(uniform(fixed_, "pointSize"), size);
    // Light i is drawn from vertex i of the sprite buffer.
    drawRange(i, 1, GL_POINTS);
  }
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
}

// Glow instances go into their own target, are blurred across and down, and laid over
// the frame by their alpha.
void SceneRenderer::drawGlow(const Editor& editor) {
  const Model& model = editor.model();
  bool any = false;
  for (int m = 0; m < model.document().wldfiles && !any; ++m) {
    for (const Instance& t : model.document().module[m].instances)
      any = any || t.type == instance_type::glow;
  }
  // Nothing is drawn unless some instance is a glow and all three post programs compile.
  if (!any || postProgram(0) == 0 || postProgram(1) == 0 || postProgram(2) == 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, glowFbo_[0]);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // The glow target has only a colour attachment, and the glow instances are drawn into it with no
  // depth test.
  glDisable(GL_DEPTH_TEST);
  sortedSelection(model.selection, selectedKeys_);
  for (int m = 0; m < model.document().wldfiles; ++m) {
    for (std::size_t i = 0; i < model.document().module[m].instances.size(); ++i) {
      if (model.document().module[m].instances[i].type == instance_type::glow)
        drawInstance(editor, m, static_cast<int>(i));
    }
  }
  glDisable(GL_CULL_FACE);
  glBindVertexArray(screenVao_);
  auto pass = [&](int technique, GLuint source, GLuint target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glUseProgram(post_[technique]);
    // Each pass gets the viewport size in tDim and its source on unit 0 under both sampler names.
    glUniform2f(uniform(post_[technique], "tDim"), static_cast<float>(width_),
                static_cast<float>(height_));
    bindTexture(0, source);
    glUniform1i(uniform(post_[technique], "g_txSrcColor"), 0);
    glUniform1i(uniform(post_[technique], "g_txScene"), 0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  };
  // Blurs horizontally from target 0 into 1, vertically from 1 back into 0, then blends target 0
  // over the frame by its alpha.
  pass(1, glowTexture_[0], glowFbo_[1]);
  pass(2, glowTexture_[1], glowFbo_[0]);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  pass(0, glowTexture_[0], targetFbo_);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace tessarim
