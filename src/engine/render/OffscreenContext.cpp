/*
 * Brings up a surfaceless EGL display, makes an OpenGL ES 3 context current on it and attaches a
 * framebuffer object as the drawing target, since there is no window surface to draw to. Create
 * runs the steps in the order EGL needs them, and a failing step logs its reason and yields null.
 * Once the context is current, an OffscreenContext takes it over, and its destructor undoes the
 * work in reverse. Resize swaps the framebuffer while the context stays, so it needs the context
 * current on the calling thread.
 */
#include "engine/render/OffscreenContext.h"

// Keep X11's macros out: this file needs no display.
#define EGL_NO_X11 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cassert>
#include <cstring>

#include "engine/core/Log.h"

namespace starlane {

namespace {

// glGetString gives null when it fails, for instance with no current context, and building a
// std::string from null is undefined behaviour; hence the "?".
std::string GlString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "?";
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, Log& log) {
    assert(width > 0 && height > 0 && "Ask for an offscreen target of at least 1 x 1 pixels");
    // Asking with EGL_NO_DISPLAY lists the client extensions, which can be read before any display
    // exists. Null means that EGL cannot answer such a query, so it must be ruled out before
    // strstr reads the text.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (clientExtensions == nullptr || std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless") == nullptr) {
        log.Error(
            "render: EGL has no surfaceless platform (Mesa's EGL_MESA_platform_surfaceless); "
            "install libegl-dev and libgl1-mesa-dri");
        return nullptr;
    }
    // Extension entry points are looked up at run time because the EGL library need not export
    // them for linking.
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        log.Error("render: eglGetPlatformDisplayEXT is missing");
        return nullptr;
    }
    // The default display, spelt as the pointer the call takes (EGL_DEFAULT_DISPLAY is an int on
    // some platforms, such as the web build's, which never gets here).
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE) {
        log.Error("render: cannot initialise the surfaceless EGL display");
        return nullptr;
    }
    // The API bound to this thread decides which kind of context eglCreateContext makes, so this
    // has to come first.
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        log.Error("render: EGL cannot bind the OpenGL ES API");
        return nullptr;
    }
    // A pbuffer-capable config: surfaceless displays list no window configs.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count is checked as well;
    // otherwise config could still be null below.
    if (eglChooseConfig(display, configAttributes, &config, 1, &configCount) != EGL_TRUE || configCount < 1) {
        log.Error("render: EGL offers no OpenGL ES 3 config");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        log.Error("render: cannot create an OpenGL ES 3.0 context");
        return nullptr;
    }
    // Both surfaces are absent because drawing goes to the framebuffer object. No OffscreenContext
    // owns the context yet, so a failure has to destroy it by hand.
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
        log.Error("render: cannot make the surfaceless context current (EGL_KHR_surfaceless_context missing?)");
        eglDestroyContext(display, context);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique. Display and context are stored
    // before the framebuffer is made, so that if that fails, returning null runs the destructor
    // and releases both.
    std::unique_ptr<OffscreenContext> result(new OffscreenContext());
    result->display = display;
    result->context = context;
    result->description = GlString(GL_RENDERER) + ", " + GlString(GL_VERSION);
    if (!result->CreateFramebuffer(width, height)) {
        log.Error("render: cannot create an offscreen framebuffer of " + std::to_string(width) + " x " +
                  std::to_string(height));
        return nullptr;
    }
    return result;
}

// GL deletes act on the current context, so this one is made current before its framebuffer goes.
// It is then unbound, because EGL puts off destroying a context that is still current.
OffscreenContext::~OffscreenContext() {
    if (context == nullptr) return;
    MakeCurrent();
    DestroyFramebuffer();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglReleaseThread();
}

bool OffscreenContext::MakeCurrent() {
    return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
}

// An unchanged size returns early and keeps the contents. Otherwise the GL objects are made anew,
// so a RenderTarget fetched earlier may name a deleted framebuffer; call Target() again.
void OffscreenContext::Resize(int newWidth, int newHeight) {
    assert(newWidth > 0 && newHeight > 0 && "Resize the offscreen target to at least 1 x 1 pixels");
    if (newWidth == width && newHeight == height) return;
    DestroyFramebuffer();
    CreateFramebuffer(newWidth, newHeight);
}

// Stores the size that Target() reports, then builds colour and depth storage of that same size.
// The new framebuffer stays bound on return.
bool OffscreenContext::CreateFramebuffer(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    glGenRenderbuffers(1, &colourBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    // Storage that could not be allocated shows up here too, as an incomplete attachment.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// GL ignores the name 0 in deletes, so this also works on a partly built target; zeroing the names
// makes a second call harmless.
void OffscreenContext::DestroyFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colourBuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
    framebuffer = colourBuffer = depthBuffer = 0;
}

}  // namespace starlane
