#pragma once
/// The GL state the passes switch, set only when it changes, with counts for the frame's
/// statistics (draw calls, state changes). Anything else that draws (ImGui) leaves the real state
/// unknown: `forget` makes the next set of each piece go through.
///
/// Limits: one context, main thread.

#include <epoxy/gl.h>

namespace platform::render {

enum class Blend { Opaque, Additive, Alpha };

struct FrameCounts {
    int drawCalls = 0;
    int stateChanges = 0;
    int instances = 0;
};

class GlState {
public:
    void useProgram(GLuint program);
    void bindVertexArray(GLuint vertexArray);
    void setBlend(Blend blend);
    void setDepth(bool test, bool write);
    void setCulling(bool cull);
    /// Counts one draw of `instances` instances.
    void countDraw(int instances = 1);

    void forget();
    FrameCounts& counts() { return counts_; }
    void resetCounts() { counts_ = {}; }

private:
    GLuint program_ = 0;
    GLuint vertexArray_ = 0;
    int blend_ = -1;
    int depthTest_ = -1;
    int depthWrite_ = -1;
    int cull_ = -1;
    FrameCounts counts_;
};

} // namespace platform::render
