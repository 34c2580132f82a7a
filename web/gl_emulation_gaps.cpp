// gl_emulation_gaps.cpp -- what the WebGL build's OpenGL emulation lacks of the game's OpenGL 1.1 calls
//
// The emulation draws the game's immediate-mode quads, its matrices,
// blending and texture modes, but it has no glPushAttrib and glPopAttrib,
// and its glTexEnvf leaves GL_TEXTURE_ENV_MODE alone (it takes the mode from
// glTexEnvi only, and warns at every call). begin2D (gfx/sprite.cpp) saves
// the enable flags with glPushAttrib(GL_ENABLE_BIT) before it switches
// texturing and blending on, and end2D puts them back with glPopAttrib;
// other attribute groups are never pushed, so none is saved. The emulation
// keeps GL_TEXTURE_2D's flag per texture unit of its own, where glIsEnabled
// does not look, so that flag is read from there.
#include <GL/gl.h>
#include <emscripten.h>

#include <vector>

// JavaScript, which clang-format would lay out as C++.
// clang-format off
EM_JS(int, emulatedTexture2dEnabled, (), {
    return GLImmediate.TexEnvJIT.getTexUnitType(GLImmediate.TexEnvJIT.getActiveTexture()) == 0xDE1;
});
// clang-format on

namespace {

// The flags WebGL's glEnable knows, besides GL_TEXTURE_2D.
const GLenum webglFlags[] = {GL_BLEND,           GL_CULL_FACE,           GL_DEPTH_TEST,
                             GL_DITHER,          GL_POLYGON_OFFSET_FILL, GL_SAMPLE_ALPHA_TO_COVERAGE,
                             GL_SAMPLE_COVERAGE, GL_SCISSOR_TEST,        GL_STENCIL_TEST};

struct EnableFlags {
    bool saved;  // false for a push without GL_ENABLE_BIT
    bool texture2d;
    bool webgl[sizeof webglFlags / sizeof webglFlags[0]];
};

std::vector<EnableFlags> attributeStack;

void setFlag(GLenum flag, bool enabled)
{
    if (enabled)
        glEnable(flag);
    else
        glDisable(flag);
}

}  // namespace

extern "C" {

void glPushAttrib(GLbitfield mask)
{
    EnableFlags flags = {};
    if (mask & GL_ENABLE_BIT) {
        flags.saved = true;
        flags.texture2d = emulatedTexture2dEnabled() != 0;
        for (size_t i = 0; i < sizeof webglFlags / sizeof webglFlags[0]; ++i)
            flags.webgl[i] = glIsEnabled(webglFlags[i]) == GL_TRUE;
    }
    attributeStack.push_back(flags);
}

void glPopAttrib(void)
{
    if (attributeStack.empty())
        return;
    const EnableFlags flags = attributeStack.back();
    attributeStack.pop_back();
    if (!flags.saved)
        return;
    setFlag(GL_TEXTURE_2D, flags.texture2d);
    for (size_t i = 0; i < sizeof webglFlags / sizeof webglFlags[0]; ++i)
        setFlag(webglFlags[i], flags.webgl[i]);
}

// Every single value of the texture environment is a whole number (a mode,
// a combiner, a scale of 1, 2 or 4), so the integer call carries it exactly.
void glTexEnvf(GLenum target, GLenum pname, GLfloat param)
{
    glTexEnvi(target, pname, static_cast<GLint>(param));
}

}  // extern "C"
