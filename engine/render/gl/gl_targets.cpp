/*
 * Creates, resizes and frees the framebuffers that are drawn into: a colour target with optional
 * depth, and a depth-only shadow map. Calling ensure before use keeps the existing objects while
 * the request is unchanged, and otherwise releases and rebuilds them. Both types mark "nothing
 * allocated" with a zero framebuffer name, and their GL calls need a current context.
 */
#include "engine/render/gl/gl_resources.hpp"
#include "engine/render/gl/gl_texture_making.hpp"

namespace rg::gl {

namespace {

// A new framebuffer with `texture` at `attachment`, left bound so more can be attached.
GLuint make_framebuffer(GLenum attachment, GLuint texture) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
    return framebuffer;
}

// Whether the bound framebuffer is complete; unbinds it either way.
bool finish_framebuffer() {
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

}  // namespace

// A rebuild ends with framebuffer 0 bound, while a reuse leaves the binding alone, so bind has to
// follow. On failure everything is released, and the next call tries again.
bool RenderTarget::ensure(int w, int h, bool depth_buffer) {
    if (framebuffer && width == w && height == h && with_depth == depth_buffer) return true;
    release();
    width = w;
    height = h;
    with_depth = depth_buffer;
    colour = make_linear_texture(GL_RGBA8, w, h, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    framebuffer = make_framebuffer(GL_COLOR_ATTACHMENT0, colour);
    if (depth_buffer) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    bool complete = finish_framebuffer();
    if (!complete) release();
    return complete;
}

void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

// Zeroing the names makes a second release harmless and forces the next ensure to rebuild.
void RenderTarget::release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colour) glDeleteTextures(1, &colour);
    if (depth) glDeleteRenderbuffers(1, &depth);
    framebuffer = colour = depth = 0;
    width = height = 0;
}

bool ShadowMap::ensure(int edge) {
    if (framebuffer && size == edge) return true;
    release();
    size = edge;
    depth = make_linear_texture(GL_DEPTH_COMPONENT24, edge, edge, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Needed for sampler2DShadow in mesh_fragment: a lookup yields 1 where the reference depth is
    // at most the stored one. It relies on make_linear_texture leaving the texture bound.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    framebuffer = make_framebuffer(GL_DEPTH_ATTACHMENT, depth);
    GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are turned off; GL 3.3 can
    // otherwise report the framebuffer incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = finish_framebuffer();
    if (!complete) release();
    return complete;
}

void ShadowMap::release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (depth) glDeleteTextures(1, &depth);
    framebuffer = depth = 0;
    size = 0;
}

}  // namespace rg::gl
