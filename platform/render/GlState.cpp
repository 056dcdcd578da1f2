/*
 * Remembers the last value sent to GL for each piece of state and returns early when a pass asks
 * for the same again, so stateChanges counts real switches rather than requests. This holds only
 * while the passes switch these pieces through here.
 */
#include "platform/render/GlState.h"

namespace platform::render {

void GlState::useProgram(GLuint program) {
    if (program == program_) return;
    glUseProgram(program);
    program_ = program;
    ++counts_.stateChanges;
}

void GlState::bindVertexArray(GLuint vertexArray) {
    if (vertexArray == vertexArray_) return;
    glBindVertexArray(vertexArray);
    vertexArray_ = vertexArray;
    ++counts_.stateChanges;
}

void GlState::setBlend(Blend blend) {
    if (static_cast<int>(blend) == blend_) return;
    blend_ = static_cast<int>(blend);
    ++counts_.stateChanges;
    if (blend == Blend::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Additive ignores the source's alpha, so a fade has to be in the colour itself; Alpha at 0.25
    // mixes a quarter of the source with three quarters of what was there.
    if (blend == Blend::Additive)
        glBlendFunc(GL_ONE, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlState::setDepth(bool test, bool write) {
    // Test and write are tracked apart: going from (true, true) to (true, false) sends only the
    // mask and counts one change.
    if (static_cast<int>(test) != depthTest_) {
        if (test)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        depthTest_ = test;
        ++counts_.stateChanges;
    }
    if (static_cast<int>(write) != depthWrite_) {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
        depthWrite_ = write;
        ++counts_.stateChanges;
    }
}

void GlState::setCulling(bool cull) {
    if (static_cast<int>(cull) == cull_) return;
    if (cull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    cull_ = cull;
    ++counts_.stateChanges;
}

void GlState::countDraw(int instances) {
    ++counts_.drawCalls;
    counts_.instances += instances;
}

void GlState::forget() {
    // A real GL object never has the id 0, so the next real one is bound; the others need -1,
    // since 0 is a value they can hold.
    program_ = 0;
    vertexArray_ = 0;
    blend_ = depthTest_ = depthWrite_ = cull_ = -1;
}

} // namespace platform::render
