/*
 * Turns one SceneView into a frame of GL calls. `draw` first brings the static batch up to date,
 * then draws the instanced items, the batch, the sky and the glows, and last the weapon over a
 * cleared depth buffer. Items travel as a flat float array into one shared instance buffer, and
 * each run of equal shapes becomes one instanced draw on a mesh uploaded at its first use. Lit
 * items and the static batch share one program, so the uniforms set once per frame serve both, and
 * later the weapon.
 */
#include "platform/render/WorldRenderer.h"

#include "platform/core/Log.h"
#include "platform/graphics/Meshes.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Shaders.h"
#include "platform/render/SurfacePatterns.h"

#include <algorithm>
#include <cstddef>

namespace platform::render {
namespace {

// Floats per instance: the model matrix, the colour, the surface parameters.
constexpr int kInstanceFloats = 24;
// A mat4 attribute fills four consecutive locations, so the model matrix takes 3 to 6 and the
// colour starts at 7. These numbers must agree with the world vertex shader, which `effect_` uses
// too.
constexpr GLuint kModelAttribute = 3;
constexpr GLuint kColorAttribute = 7;
constexpr GLuint kParamsAttribute = 8;
// How far the fog's end lies inside the far plane, and the nearest far plane.
constexpr float kFarBeyondFog = 1.3f;
// With fogEnd 100 the far plane lies at 130; with fogEnd 40 the product is 52, so this floor of 60
// wins.
constexpr float kMinimumFar = 60.0f;
// Scene lights are bright numbers (a muzzle flare of 8): a point light adds this share of them.
constexpr float kPointLightShare = 0.2f;

// OpenGL takes offsets into the bound buffer as pointers.
const void* offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr): GL's own convention
}

// Points the instance attributes at instance `firstInstance`. The vertex array and the instance
// buffer must be bound beforehand, as GL records both at these calls. An instance is 24 floats or
// 96 bytes: matrix at 0, colour at 64, parameters at 80. For `firstInstance` 2 the base is 192, so
// the colour is read from byte 256.
void setInstanceAttributes(std::size_t firstInstance) {
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const std::size_t base = firstInstance * static_cast<std::size_t>(stride);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                              offset(base + column * 4 * sizeof(float)));
    glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride, offset(base + 16 * sizeof(float)));
    glVertexAttribPointer(kParamsAttribute, 4, GL_FLOAT, GL_FALSE, stride, offset(base + 20 * sizeof(float)));
}

void uniform3(GLint location, Vector3 v) {
    glUniform3f(location, v.x, v.y, v.z);
}
void uniform3(GLint location, Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}

} // namespace

WorldRenderer::WorldRenderer()
    : world_(std::make_unique<GlProgram>("world", shaders::worldVertex, shaders::worldFragment)),
      effect_(std::make_unique<GlProgram>("effect", shaders::worldVertex, shaders::effectFragment)),
      sky_(std::make_unique<GlProgram>("sky", shaders::skyVertex, shaders::skyFragment)) {
    // The sky has no vertex data, but a core profile context refuses to draw without a vertex
    // array bound, so it gets an empty one.
    glGenVertexArrays(1, &skyVertexArray_);
    glGenBuffers(1, &instanceBuffer_);
    // Every surface's pattern, one layer each, made once.
    glGenTextures(1, &patterns_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, patterns_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kPatternSize, kPatternSize, kSurfaceCount, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    for (int layer = 0; layer < kSurfaceCount; ++layer) {
        const Rgba8Image tile = drawSurfacePattern(static_cast<Surface>(layer));
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kPatternSize, kPatternSize, 1, GL_RGBA,
                        GL_UNSIGNED_BYTE, tile.pixels.data());
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Mipmaps are derived from level 0, so this has to follow the last layer's upload; the
    // minifying filter needs them to be complete.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
}

WorldRenderer::~WorldRenderer() {
    release();
}

// Follows the program pointers, which `release` resets, so it may be asked only before that;
// `draw` tests `released_` first for this reason.
bool WorldRenderer::valid() const {
    return world_->valid() && effect_->valid() && sky_->valid();
}

// Runs its body once: the destructor calls it again after an explicit release, and the flag makes
// that a no-op. A released renderer can't be revived; `draw` then returns at once.
void WorldRenderer::release() {
    if (released_) return;
    released_ = true;
    const auto free = [](GpuMesh& mesh) {
        if (mesh.vertexArray) glDeleteVertexArrays(1, &mesh.vertexArray);
        if (mesh.vertices) glDeleteBuffers(1, &mesh.vertices);
        if (mesh.indices) glDeleteBuffers(1, &mesh.indices);
        mesh = {};
    };
    for (auto& [name, mesh] : meshes_)
        free(mesh);
    free(batchMesh_);
    meshes_.clear();
    glDeleteVertexArrays(1, &skyVertexArray_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteTextures(1, &patterns_);
    world_.reset();
    effect_.reset();
    sky_.reset();
}

// Builds a vertex array that mixes two sources: per-vertex data from the mesh's own buffer and
// per-instance data from the shared `instanceBuffer_`. Each pointer call captures the array buffer
// bound at that moment, so the bind before each group decides where it reads.
WorldRenderer::GpuMesh WorldRenderer::upload(const MeshData& mesh) {
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vertexArray);
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offset(offsetof(MeshVertex, uv)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint attribute = kModelAttribute; attribute <= kParamsAttribute; ++attribute) {
        glEnableVertexAttribArray(attribute);
        // Divisor 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(attribute, 1);
    }
    setInstanceAttributes(0);
    glGenBuffers(1, &gpu.indices);
    // The index buffer binding is part of the vertex array, so it is made while that is still
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glBindVertexArray(0);
    return gpu;
}

// Finds a shape's mesh or uploads it on first use. The returned reference stays good while others
// are added, since a std::map doesn't move its nodes.
WorldRenderer::GpuMesh& WorldRenderer::meshFor(std::string_view name) {
    if (const auto found = meshes_.find(name); found != meshes_.end()) return found->second;
    const MeshData* shape = findShape(name);
    if (!shape) {
        if (std::find(warnedShapes_.begin(), warnedShapes_.end(), name) == warnedShapes_.end()) {
            warnedShapes_.emplace_back(name);
            log::warning("render: no shape named \"" + std::string(name) + "\"; drawing a box instead");
        }
        shape = findShape(meshes::Box);
    }
    // An unknown name stores a box under that name, so the next lookup hits the map and neither
    // warns nor uploads again.
    return meshes_.emplace(std::string(name), upload(*shape)).first->second;
}

// Bakes again when the pieces differ from the last bake, or when there are pieces but no vertex
// array yet. An empty level that matches needs no GPU objects at all.
void WorldRenderer::refreshStaticBatch(const SceneView& view) {
    if (batch_.matches(view.staticGeometry) && (batchMesh_.vertexArray || batch_.pieces.empty())) return;
    batch_ = bakeStaticGeometry(view.staticGeometry);
    if (batch_.unknownShapes > 0)
        log::warning("render: " + std::to_string(batch_.unknownShapes) +
                     " pieces of level geometry have shapes the drawing layer does not know; drawn as boxes");
    if (!batchMesh_.vertexArray) {
        glGenVertexArrays(1, &batchMesh_.vertexArray);
        glGenBuffers(1, &batchMesh_.vertices);
        glGenBuffers(1, &batchMesh_.indices);
    }
    glBindVertexArray(batchMesh_.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, batchMesh_.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.vertices.size() * sizeof(float)),
                 batch_.vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = kBakedVertexFloats * sizeof(float);
    // Location and float count, in the order the floats lie in a baked vertex: offsets 0, 3, 6, 8
    // and 12, 16 floats in all, which has to equal kBakedVertexFloats. The matrix locations 3 to 6
    // are left out and stay disabled, which `drawStatic` relies on.
    const std::pair<GLuint, int> layout[] = {
        {0, 3}, {1, 3}, {2, 2}, {kColorAttribute, 4}, {kParamsAttribute, 4}};
    std::size_t at = 0;
    for (const auto& [attribute, size] : layout) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, size, GL_FLOAT, GL_FALSE, stride, offset(at * sizeof(float)));
        at += static_cast<std::size_t>(size);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchMesh_.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(batch_.indices.size() * sizeof(std::uint32_t)),
                 batch_.indices.data(), GL_STATIC_DRAW);
    batchMesh_.indexCount = static_cast<GLsizei>(batch_.indices.size());
    glBindVertexArray(0);
}

// glUniform writes to the program in use, so `world_` must be current. The values stay in the
// program, so the static batch and the weapon pass are lit by them without a second call.
void WorldRenderer::setSceneUniforms(const SceneView& view, const Mat4& viewProj) {
    GlProgram& p = *world_;
    glUniformMatrix4fv(p.uniform("u_viewProj"), 1, GL_FALSE, viewProj.m.data());
    uniform3(p.uniform("u_cameraPos"), view.camera.position);
    uniform3(p.uniform("u_sunDir"), view.sunDirection.normalized());
    uniform3(p.uniform("u_sunColor"), view.sunColor);
    uniform3(p.uniform("u_ambientSky"), view.look.ambientSky);
    uniform3(p.uniform("u_ambientGround"), view.look.ambientGround);
    uniform3(p.uniform("u_fogColor"), view.look.skyHorizon);
    glUniform2f(p.uniform("u_fog"), view.look.fogStart, view.look.fogEnd);
    // Lights past kMaxPointLights are dropped from the end of the list, so their order in the view
    // decides which ones count.
    const int count = static_cast<int>(std::min<std::size_t>(view.pointLights.size(), kMaxPointLights));
    glUniform1i(p.uniform("u_pointCount"), count);
    float positions[kMaxPointLights * 4] = {};
    float colours[kMaxPointLights * 4] = {};
    for (int i = 0; i < count; ++i) {
        const PointLightView& light = view.pointLights[static_cast<std::size_t>(i)];
        const std::size_t at = static_cast<std::size_t>(i) * 4;
        positions[at] = light.position.x;
        positions[at + 1] = light.position.y;
        positions[at + 2] = light.position.z;
        // The fourth float carries the range; in the colours it stays 0.
        positions[at + 3] = light.range;
        colours[at] = light.color.r * kPointLightShare;
        colours[at + 1] = light.color.g * kPointLightShare;
        colours[at + 2] = light.color.b * kPointLightShare;
    }
    glUniform4fv(p.uniform("u_pointPos[0]"), kMaxPointLights, positions);
    glUniform4fv(p.uniform("u_pointColor[0]"), kMaxPointLights, colours);
    float overlays[kSurfaceCount * 3] = {};
    for (int surface = 0; surface < kSurfaceCount; ++surface) {
        const Color c = overlayColour(static_cast<Surface>(surface));
        overlays[surface * 3] = c.r;
        overlays[surface * 3 + 1] = c.g;
        overlays[surface * 3 + 2] = c.b;
    }
    glUniform3fv(p.uniform("u_overlay[0]"), kSurfaceCount, overlays);
}

// Leaves culling off and depth writes shut; the glow pass that follows keeps that culling state,
// so glows show both faces.
void WorldRenderer::drawSky(const SceneView& view, const Mat4& viewProj, GlState& gl) {
    gl.useProgram(sky_->id());
    gl.setCulling(false);
    gl.setDepth(true, false);
    // The sky lies at depth 1, the value the clear left, so the usual GL_LESS would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    gl.setBlend(Blend::Opaque);
    GlProgram& p = *sky_;
    glUniformMatrix4fv(p.uniform("u_invViewProj"), 1, GL_FALSE, viewProj.inverse().m.data());
    uniform3(p.uniform("u_cameraPos"), view.camera.position);
    uniform3(p.uniform("u_skyTop"), view.look.skyTop);
    uniform3(p.uniform("u_skyHorizon"), view.look.skyHorizon);
    uniform3(p.uniform("u_sunDir"), view.sunDirection.normalized());
    uniform3(p.uniform("u_sunColor"), view.sunColor);
    gl.bindVertexArray(skyVertexArray_);
    // No buffers feed these three vertices, so the shader has to place them itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The depth function is set past `gl`, so it is put back here for the passes that follow.
    glDepthFunc(GL_LESS);
    gl.countDraw();
}

void WorldRenderer::drawStatic(GlState& gl) {
    if (batchMesh_.indexCount == 0) return;
    gl.bindVertexArray(batchMesh_.vertexArray);
    // The baked vertices are in world space: the model matrix is the identity.
    glVertexAttrib4f(kModelAttribute + 0, 1, 0, 0, 0);
    // These constants are read because the batch's vertex array has no arrays enabled at 3 to 6.
    glVertexAttrib4f(kModelAttribute + 1, 0, 1, 0, 0);
    glVertexAttrib4f(kModelAttribute + 2, 0, 0, 1, 0);
    glVertexAttrib4f(kModelAttribute + 3, 0, 0, 0, 1);
    glDrawElements(GL_TRIANGLES, batchMesh_.indexCount, GL_UNSIGNED_INT, nullptr);
    gl.countDraw();
}

void WorldRenderer::drawItems(const std::vector<DrawItem>& items, GlProgram& program, GlState& gl) {
    if (items.empty()) return;
    gl.useProgram(program.id());
    instanceData_.clear();
    instanceData_.reserve(items.size() * kInstanceFloats);
    for (const DrawItem& item : items) {
        instanceData_.insert(instanceData_.end(), item.model.m.begin(), item.model.m.end());
        instanceData_.insert(instanceData_.end(),
                             {item.color.r, item.color.g, item.color.b, item.color.a, item.surface,
                              item.patternScale, item.glow, item.solidGlow});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                 instanceData_.data(), GL_STREAM_DRAW);
    std::size_t first = 0;
    while (first < items.size()) {
        std::size_t end = first + 1;
        // Only neighbours merge: shapes box, box, ball, box give three draws, with `first` at 0, 2
        // and 3, so a list grouped by shape costs fewest.
        while (end < items.size() && items[end].mesh == items[first].mesh)
            ++end;
        GpuMesh& mesh = meshFor(items[first].mesh);
        gl.bindVertexArray(mesh.vertexArray);
        // `meshFor` may have bound other buffers during an upload, and setInstanceAttributes
        // captures the current one.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // The pointers are moved to the run's first instance, since this kind of draw call counts
        // its instances from 0.
        setInstanceAttributes(first);
        const auto count = static_cast<GLsizei>(end - first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        gl.countDraw(count);
        first = end;
    }
}

void WorldRenderer::draw(const SceneView& view, int width, int height, GlState& gl) {
    if (released_ || !valid()) return;
    glViewport(0, 0, width, height);
    const Color horizon = view.look.skyHorizon;
    glClearColor(horizon.r, horizon.g, horizon.b, 1.0f);
    // A clear writes depth only where the depth mask lets it: the last pass may have shut it.
    gl.setDepth(true, true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!view.hasCamera) return;
    refreshStaticBatch(view);

    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const float farPlane = std::max(view.look.fogEnd * kFarBeyondFog, kMinimumFar);
    const Mat4 eye = Mat4::view(view.camera.position, view.camera.rotation);
    const Mat4 viewProj =
        Mat4::perspective(view.camera.fieldOfView, aspect, view.camera.nearPlane, farPlane) * eye;
    // The world, front faces only, then its glows added on top without hiding what lies behind.
    glFrontFace(GL_CW);
    gl.setCulling(true);
    gl.setBlend(Blend::Opaque);
    gl.setDepth(true, true);
    gl.useProgram(world_->id());
    setSceneUniforms(view, viewProj);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, patterns_);
    glUniform1i(world_->uniform("u_patterns"), 0);
    // The texture bind bypasses `gl`, so its counter is raised by hand.
    ++gl.counts().stateChanges;
    // Props and zombies first: the walls and floor behind them then fail the depth test
    // instead of being shaded and painted over.
    drawItems(view.world, *world_, gl);
    drawStatic(gl);
    // The sky only where nothing stands in front of it: it lies on the far plane.
    drawSky(view, viewProj, gl);
    gl.setBlend(Blend::Additive);
    // Glows are tested against the depth but don't write it, so one glow can't hide another behind
    // it.
    gl.setDepth(true, false);
    gl.useProgram(effect_->id());
    glUniformMatrix4fv(effect_->uniform("u_viewProj"), 1, GL_FALSE, viewProj.m.data());
    uniform3(effect_->uniform("u_cameraPos"), view.camera.position);
    drawItems(view.worldGlows, *effect_, gl);

    // The weapon in hand: its own projection over a cleared depth buffer.
    if (view.viewModel.empty() && view.viewModelGlows.empty()) return;
    const Mat4 handProj =
        Mat4::perspective(kViewModelFieldOfView, aspect, kViewModelNear, kViewModelFar) * eye;
    gl.setBlend(Blend::Opaque);
    gl.setCulling(true);
    // Depth writes must be open before the clear below, or it would leave the depth buffer
    // untouched.
    gl.setDepth(true, true);
    glClear(GL_DEPTH_BUFFER_BIT);
    gl.useProgram(world_->id());
    // Only the matrix is replaced: lights, fog and the camera position are still in the program.
    glUniformMatrix4fv(world_->uniform("u_viewProj"), 1, GL_FALSE, handProj.m.data());
    drawItems(view.viewModel, *world_, gl);
    gl.setBlend(Blend::Additive);
    gl.setDepth(true, false);
    gl.useProgram(effect_->id());
    glUniformMatrix4fv(effect_->uniform("u_viewProj"), 1, GL_FALSE, handProj.m.data());
    uniform3(effect_->uniform("u_cameraPos"), view.camera.position);
    drawItems(view.viewModelGlows, *effect_, gl);
    gl.setBlend(Blend::Opaque);
    gl.setDepth(true, true);
}

} // namespace platform::render
