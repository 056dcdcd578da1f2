#pragma once
/// Draws a SceneView on the GPU: the sky, the static batch, the lit world instanced by shape, the
/// additive glows, then the weapon in hand over it all with its own field of view and a cleared
/// depth buffer, so it never cuts into a wall it is pushed against.
///
/// GPU resources are made once and kept: one vertex array per shape, one instance buffer
/// refilled each frame, the static batch baked again only when the level's static pieces change.
///
/// Limits: needs the GL context current from construction to `release`; no shadows, no frustum
/// culling (the level is small and the fog closes it in).

#include "platform/render/GlProgram.h"
#include "platform/render/GlState.h"
#include "platform/render/SceneView.h"
#include "platform/render/StaticBatch.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::render {

struct MeshData;

class WorldRenderer {
public:
    /// The weapon's own view: a steady field of view and a near plane close enough for the
    /// barrel an arm's length from the eye.
    static constexpr float kViewModelFieldOfView = 55.0f;
    static constexpr float kViewModelNear = 0.01f;
    static constexpr float kViewModelFar = 20.0f;

    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    bool valid() const;
    /// Draws into the bound framebuffer of `width` x `height` pixels.
    void draw(const SceneView& view, int width, int height, GlState& gl);
    /// Frees the GPU resources while the context is still there.
    void release();

    const StaticBatch& staticBatch() const { return batch_; }

private:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };
    struct Frame;

    GpuMesh& meshFor(std::string_view name);
    GpuMesh upload(const MeshData& mesh);
    void refreshStaticBatch(const SceneView& view);
    void setSceneUniforms(const SceneView& view, const Mat4& viewProj);
    void drawSky(const SceneView& view, const Mat4& viewProj, GlState& gl);
    void drawStatic(GlState& gl);
    void drawItems(const std::vector<DrawItem>& items, GlProgram& program, GlState& gl);

    std::unique_ptr<GlProgram> world_;
    std::unique_ptr<GlProgram> effect_;
    std::unique_ptr<GlProgram> sky_;
    GLuint skyVertexArray_ = 0;
    GLuint instanceBuffer_ = 0;
    GLuint patterns_ = 0;
    std::vector<float> instanceData_;
    std::map<std::string, GpuMesh, std::less<>> meshes_;
    std::vector<std::string> warnedShapes_;

    StaticBatch batch_;
    GpuMesh batchMesh_;
    bool released_ = false;
};

} // namespace platform::render
