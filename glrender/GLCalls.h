// The one header through which Pyrost calls GL and EGL: thin inline forwarders in namespace
// Tavrel::gl that count every call and can be made to fail by tests (PyrostGLHooks.h).
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include "glrender/PyrostGLHooks.h"

namespace Tavrel {
namespace gl {

// The process's counters, zeroed (faults off) at load.
tagPyrostGLHooks& hooks();
// Zeroes the counters and switches the faults off.
void resetHooks();

// Arms the fake error for a GL call that has already run in full: a fault leaves the call's effect
// in place and changes only what the next GetError reports. With glFailTimes at 2, the first two
// calls with this code each set the pending error and the third does not. There is a single
// pending slot, so two faults before one GetError are read as one error.
inline void afterCall(int call)
{
    tagPyrostGLHooks& h = hooks();
    if (h.glFailCall == call && h.glFailTimes > 0) {
        --h.glFailTimes;
        h.glPendingError = h.glFailError;
    }
}

// Counts the EGL call and tells the wrapper whether to fail it. Unlike a GL fault, a true result
// makes the wrapper return its failure value without entering EGL, so nothing is made, bound or
// destroyed. The attempt is still counted, and the error waits for GetEGLError.
inline bool eglFails(int call)
{
    tagPyrostGLHooks& h = hooks();
    ++h.eglCalls[call];
    if (h.eglFailCall == call && h.eglFailTimes > 0) {
        --h.eglFailTimes;
        h.eglPendingError = h.eglFailError;
        return true;
    }
    return false;
}

// Counts the non-zero names, so {5, 0, 7} gives 2. Zero is no object in GL and deletes of it are
// ignored, so it must not move the live counts. A NULL array or n of 0 or less gives 0.
inline long countNames(GLsizei n, const GLuint* names)
{
    long count = 0;
    for (GLsizei i = 0; names != NULL && i < n; ++i) {
        count += names[i] != 0 ? 1 : 0;
    }
    return count;
}

// The local After object runs afterCall from its destructor, once the return expression has been
// evaluated. This lets one body serve both void calls and calls with a result, and keeps the fault
// behind the real call. The parameter and argument lists come in their own parentheses so that
// their commas do not split the macro's arguments. Each name needs a matching PYROST_GL_ code, or
// the line does not compile.
#define PYROST_GL(ret, name, params, args)   \
    inline ret name params                   \
    {                                        \
        ++hooks().glCalls[PYROST_GL_##name]; \
        struct After {                       \
            ~After() { afterCall(PYROST_GL_##name); } \
        } after;                             \
        return ::gl##name args;              \
    }

// Only calls that need nothing beyond a count and a possible fault belong in this list. Those that
// also track bytes, live objects or an overridden answer are written out below.
PYROST_GL(void, ActiveTexture, (GLenum t), (t))
PYROST_GL(void, AttachShader, (GLuint p, GLuint s), (p, s))
PYROST_GL(void, BindAttribLocation, (GLuint p, GLuint i, const GLchar* n), (p, i, n))
PYROST_GL(void, BindBuffer, (GLenum t, GLuint b), (t, b))
PYROST_GL(void, BindFramebuffer, (GLenum t, GLuint f), (t, f))
PYROST_GL(void, BindTexture, (GLenum t, GLuint x), (t, x))
PYROST_GL(void, BlendFunc, (GLenum s, GLenum d), (s, d))
PYROST_GL(GLenum, CheckFramebufferStatus, (GLenum t), (t))
PYROST_GL(void, Clear, (GLbitfield m), (m))
PYROST_GL(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))
PYROST_GL(void, ClearDepthf, (GLfloat d), (d))
PYROST_GL(void, CompileShader, (GLuint s), (s))
PYROST_GL(void, CullFace, (GLenum m), (m))
PYROST_GL(void, DepthFunc, (GLenum f), (f))
PYROST_GL(void, Disable, (GLenum c), (c))
PYROST_GL(void, DisableVertexAttribArray, (GLuint i), (i))
PYROST_GL(void, DrawElements, (GLenum m, GLsizei c, GLenum t, const void* i), (m, c, t, i))
PYROST_GL(void, Enable, (GLenum c), (c))
PYROST_GL(void, EnableVertexAttribArray, (GLuint i), (i))
PYROST_GL(void, Finish, (), ())
PYROST_GL(void, FramebufferTexture2D, (GLenum t, GLenum a, GLenum tt, GLuint x, GLint l), (t, a, tt, x, l))
PYROST_GL(void, FrontFace, (GLenum m), (m))
PYROST_GL(void, GetFloatv, (GLenum p, GLfloat* d), (p, d))
PYROST_GL(void, GetProgramInfoLog, (GLuint p, GLsizei b, GLsizei* l, GLchar* i), (p, b, l, i))
PYROST_GL(void, GetProgramiv, (GLuint p, GLenum n, GLint* v), (p, n, v))
PYROST_GL(void, GetShaderInfoLog, (GLuint s, GLsizei b, GLsizei* l, GLchar* i), (s, b, l, i))
PYROST_GL(void, GetShaderiv, (GLuint s, GLenum n, GLint* v), (s, n, v))
PYROST_GL(GLint, GetUniformLocation, (GLuint p, const GLchar* n), (p, n))
PYROST_GL(GLboolean, IsEnabled, (GLenum c), (c))
PYROST_GL(void, LineWidth, (GLfloat w), (w))
PYROST_GL(void, LinkProgram, (GLuint p), (p))
PYROST_GL(void, PixelStorei, (GLenum p, GLint v), (p, v))
PYROST_GL(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* d), (x, y, w, h, f, t, d))
PYROST_GL(void, ShaderSource, (GLuint s, GLsizei c, const GLchar* const* t, const GLint* l), (s, c, t, l))
PYROST_GL(void, TexParameteri, (GLenum t, GLenum p, GLint v), (t, p, v))
PYROST_GL(void, Uniform1f, (GLint l, GLfloat v), (l, v))
PYROST_GL(void, Uniform1fv, (GLint l, GLsizei c, const GLfloat* v), (l, c, v))
PYROST_GL(void, Uniform1i, (GLint l, GLint v), (l, v))
PYROST_GL(void, Uniform1iv, (GLint l, GLsizei c, const GLint* v), (l, c, v))
PYROST_GL(void, Uniform2fv, (GLint l, GLsizei c, const GLfloat* v), (l, c, v))
PYROST_GL(void, Uniform2iv, (GLint l, GLsizei c, const GLint* v), (l, c, v))
PYROST_GL(void, Uniform3fv, (GLint l, GLsizei c, const GLfloat* v), (l, c, v))
PYROST_GL(void, Uniform3iv, (GLint l, GLsizei c, const GLint* v), (l, c, v))
PYROST_GL(void, Uniform4fv, (GLint l, GLsizei c, const GLfloat* v), (l, c, v))
PYROST_GL(void, Uniform4iv, (GLint l, GLsizei c, const GLint* v), (l, c, v))
PYROST_GL(void, UniformMatrix2fv, (GLint l, GLsizei c, GLboolean t, const GLfloat* v), (l, c, t, v))
PYROST_GL(void, UniformMatrix3fv, (GLint l, GLsizei c, GLboolean t, const GLfloat* v), (l, c, t, v))
PYROST_GL(void, UniformMatrix4fv, (GLint l, GLsizei c, GLboolean t, const GLfloat* v), (l, c, t, v))
PYROST_GL(void, UseProgram, (GLuint p), (p))
PYROST_GL(void, VertexAttribPointer, (GLuint i, GLint s, GLenum t, GLboolean n, GLsizei st, const void* p),
          (i, s, t, n, st, p))
PYROST_GL(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
#undef PYROST_GL

// Uploads also count the bytes they carry.
inline void countBufferBytes(GLenum target, GLsizeiptr size, const void* data)
{
    // NULL data only reserves storage and carries no bytes. The size test also keeps a negative
    // size from turning into a huge unsigned number in the cast below.
    if (data == NULL || size <= 0) {
        return;
    }
    // Every target other than the element array is booked as vertex data.
    unsigned long long& bytes = target == GL_ELEMENT_ARRAY_BUFFER ? hooks().indexBytes : hooks().vertexBytes;
    bytes += static_cast<unsigned long long>(size);
}
inline void countTextureBytes(GLsizei w, GLsizei h, GLenum format, GLenum type, const void* data)
{
    if (data == NULL || w <= 0 || h <= 0) {
        return;
    }
    // Starts from four bytes, as for GL_RGBA with GL_UNSIGNED_BYTE, and the branches lower it for
    // smaller texels.
    unsigned long long texel = 4;
    // The type is tested before the format because a packed type holds the whole texel in 16 bits:
    // GL_RGB with GL_UNSIGNED_SHORT_5_6_5 is 2 bytes, not the 3 that the format branch would give.
    if (type == GL_UNSIGNED_SHORT_5_6_5 || type == GL_UNSIGNED_SHORT_4_4_4_4 || type == GL_UNSIGNED_SHORT_5_5_5_1) {
        texel = 2;
    } else if (format == GL_RGB) {
        texel = 3;
    } else if (format == GL_LUMINANCE_ALPHA) {
        texel = 2;
    } else if (format == GL_ALPHA || format == GL_LUMINANCE) {
        texel = 1;
    }
    // Widened before multiplying so that large sizes do not overflow an int. Row padding from the
    // unpack alignment is left out: a 3 by 2 GL_RGB upload of bytes counts as 3 * 3 * 2 = 18.
    hooks().textureBytes += texel * static_cast<unsigned long long>(w) * static_cast<unsigned long long>(h);
}
inline void BufferData(GLenum t, GLsizeiptr s, const void* d, GLenum u)
{
    ++hooks().glCalls[PYROST_GL_BufferData];
    // Booked before the upload, so the bytes count as sent even when GL rejects the call.
    countBufferBytes(t, s, d);
    ::glBufferData(t, s, d, u);
    afterCall(PYROST_GL_BufferData);
}
inline void BufferSubData(GLenum t, GLintptr o, GLsizeiptr s, const void* d)
{
    ++hooks().glCalls[PYROST_GL_BufferSubData];
    countBufferBytes(t, s, d);
    ::glBufferSubData(t, o, s, d);
    afterCall(PYROST_GL_BufferSubData);
}
inline void TexImage2D(GLenum t, GLint l, GLint i, GLsizei w, GLsizei h, GLint b, GLenum f, GLenum ty, const void* d)
{
    ++hooks().glCalls[PYROST_GL_TexImage2D];
    countTextureBytes(w, h, f, ty, d);
    ::glTexImage2D(t, l, i, w, h, b, f, ty, d);
    afterCall(PYROST_GL_TexImage2D);
}
inline void TexSubImage2D(GLenum t, GLint l, GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum ty, const void* d)
{
    ++hooks().glCalls[PYROST_GL_TexSubImage2D];
    countTextureBytes(w, h, f, ty, d);
    ::glTexSubImage2D(t, l, x, y, w, h, f, ty, d);
    afterCall(PYROST_GL_TexSubImage2D);
}

// Calls that make or delete GL objects also keep the live counts.
inline GLuint CreateProgram()
{
    ++hooks().glCalls[PYROST_GL_CreateProgram];
    GLuint name = ::glCreateProgram();
    // GL answers 0 when it could not make the program, and then there is nothing to count. No
    // afterCall follows, so a fault set for this call never fires; the same holds for the shader
    // and delete wrappers.
    hooks().livePrograms += name != 0 ? 1 : 0;
    return name;
}
inline GLuint CreateShader(GLenum type)
{
    ++hooks().glCalls[PYROST_GL_CreateShader];
    GLuint name = ::glCreateShader(type);
    hooks().liveShaders += name != 0 ? 1 : 0;
    return name;
}
inline void DeleteProgram(GLuint name)
{
    ++hooks().glCalls[PYROST_GL_DeleteProgram];
    // The count falls as soon as deletion is asked for, although GL keeps a program that is still
    // in use until it is no longer current. Deleting 0 changes nothing.
    hooks().livePrograms -= name != 0 ? 1 : 0;
    ::glDeleteProgram(name);
}
inline void DeleteShader(GLuint name)
{
    ++hooks().glCalls[PYROST_GL_DeleteShader];
    hooks().liveShaders -= name != 0 ? 1 : 0;
    ::glDeleteShader(name);
}
// Gen must count after the GL call, since only then does the array hold the names. A fault on Gen
// still leaves real names behind, already counted as live, so a caller that gives up on the error
// has to delete them to bring the count back. Delete takes no faults.
#define PYROST_GL_GEN(kind, live)                                  \
    inline void Gen##kind(GLsizei n, GLuint* names)                 \
    {                                                               \
        ++hooks().glCalls[PYROST_GL_Gen##kind];                     \
        ::glGen##kind(n, names);                                    \
        hooks().live += countNames(n, names);                       \
        afterCall(PYROST_GL_Gen##kind);                             \
    }                                                               \
    inline void Delete##kind(GLsizei n, const GLuint* names)        \
    {                                                               \
        ++hooks().glCalls[PYROST_GL_Delete##kind];                  \
        hooks().live -= countNames(n, names);                       \
        ::glDelete##kind(n, names);                                 \
    }
// The second argument is the hooks field that holds the live count of that kind.
PYROST_GL_GEN(Textures, liveTextures)
PYROST_GL_GEN(Buffers, liveBuffers)
PYROST_GL_GEN(Framebuffers, liveFramebuffers)
#undef PYROST_GL_GEN

inline void GetIntegerv(GLenum name, GLint* value)
{
    ++hooks().glCalls[PYROST_GL_GetIntegerv];
    ::glGetIntegerv(name, value);
    // The driver's answer is replaced only for this one query and only when an override above 0 is
    // set, so tests can present another number of texture units. Other queries pass through
    // unchanged.
    if (name == GL_MAX_TEXTURE_IMAGE_UNITS && hooks().maxTextureUnits > 0 && value != NULL) {
        *value = hooks().maxTextureUnits;
    }
}

inline GLenum GetError()
{
    tagPyrostGLHooks& h = hooks();
    ++h.glCalls[PYROST_GL_GetError];
    // The real error is fetched even when an injected one is waiting, so the driver's flag is
    // cleared by this read as well. The injected error wins and is handed out once; because the
    // slot is emptied, a loop that reads until GL_NO_ERROR still ends.
    GLenum real = ::glGetError();
    if (h.glPendingError != 0) {
        GLenum injected = h.glPendingError;
        h.glPendingError = 0;
        return injected;
    }
    return real;
}

// --- EGL ---

inline EGLDisplay GetPlatformDisplay(EGLenum platform, void* nativeDisplay, const EGLAttrib* attributes)
{
    if (eglFails(PYROST_EGL_GetPlatformDisplay)) {
        return EGL_NO_DISPLAY;
    }
    return ::eglGetPlatformDisplay(platform, nativeDisplay, attributes);
}
inline EGLBoolean Initialize(EGLDisplay d, EGLint* major, EGLint* minor)
{
    // On a fault the version numbers are not written, so the caller may read them only after a
    // true result.
    return eglFails(PYROST_EGL_Initialize) ? EGL_FALSE : ::eglInitialize(d, major, minor);
}
inline EGLBoolean Terminate(EGLDisplay d)
{
    return eglFails(PYROST_EGL_Terminate) ? EGL_FALSE : ::eglTerminate(d);
}
// A fault answers true with no configuration, as an EGL without a matching one does.
inline EGLBoolean ChooseConfig(EGLDisplay d, const EGLint* attributes, EGLConfig* configs, EGLint size, EGLint* count)
{
    // The configs array is left untouched, so callers must check the count as well as the result.
    // The fault's error code is still pending for GetEGLError despite the true answer.
    if (eglFails(PYROST_EGL_ChooseConfig)) {
        if (count != NULL) {
            *count = 0;
        }
        return EGL_TRUE;
    }
    return ::eglChooseConfig(d, attributes, configs, size, count);
}
inline EGLSurface CreatePbufferSurface(EGLDisplay d, EGLConfig c, const EGLint* attributes)
{
    if (eglFails(PYROST_EGL_CreatePbufferSurface)) {
        return EGL_NO_SURFACE;
    }
    EGLSurface surface = ::eglCreatePbufferSurface(d, c, attributes);
    // Only surfaces EGL really made are counted, which pairs with the decrement in DestroySurface.
    hooks().liveSurfaces += surface != EGL_NO_SURFACE ? 1 : 0;
    return surface;
}
inline EGLBoolean GetConfigAttrib(EGLDisplay d, EGLConfig c, EGLint attribute, EGLint* value)
{
    // A fault leaves the value unwritten.
    return eglFails(PYROST_EGL_GetConfigAttrib) ? EGL_FALSE : ::eglGetConfigAttrib(d, c, attribute, value);
}
inline EGLContext CreateContext(EGLDisplay d, EGLConfig c, EGLContext share, const EGLint* attributes)
{
    if (eglFails(PYROST_EGL_CreateContext)) {
        return EGL_NO_CONTEXT;
    }
    EGLContext context = ::eglCreateContext(d, c, share, attributes);
    hooks().liveContexts += context != EGL_NO_CONTEXT ? 1 : 0;
    return context;
}
inline EGLBoolean MakeCurrent(EGLDisplay d, EGLSurface draw, EGLSurface read, EGLContext c)
{
    // A fault skips the switch, so whatever context and surfaces were current before stay current.
    return eglFails(PYROST_EGL_MakeCurrent) ? EGL_FALSE : ::eglMakeCurrent(d, draw, read, c);
}
inline EGLBoolean DestroyContext(EGLDisplay d, EGLContext c)
{
    // A fault leaves the context alive and the live count unchanged, so the caller still owns it.
    if (eglFails(PYROST_EGL_DestroyContext)) {
        return EGL_FALSE;
    }
    EGLBoolean done = ::eglDestroyContext(d, c);
    // Only a confirmed destroy lowers the count. EGL also confirms it for a context that is
    // current somewhere and frees that one later, so the count can reach 0 before the context is
    // really gone.
    hooks().liveContexts -= done == EGL_TRUE ? 1 : 0;
    return done;
}
inline EGLBoolean DestroySurface(EGLDisplay d, EGLSurface s)
{
    if (eglFails(PYROST_EGL_DestroySurface)) {
        return EGL_FALSE;
    }
    EGLBoolean done = ::eglDestroySurface(d, s);
    hooks().liveSurfaces -= done == EGL_TRUE ? 1 : 0;
    return done;
}
inline EGLBoolean SwapBuffers(EGLDisplay d, EGLSurface s)
{
    return eglFails(PYROST_EGL_SwapBuffers) ? EGL_FALSE : ::eglSwapBuffers(d, s);
}
inline EGLBoolean QuerySurface(EGLDisplay d, EGLSurface s, EGLint attribute, EGLint* value)
{
    return eglFails(PYROST_EGL_QuerySurface) ? EGL_FALSE : ::eglQuerySurface(d, s, attribute, value);
}
// Counts itself instead of going through eglFails, so reading the error can't be made to fail. A
// pending injected error outlives later successful EGL calls until it is read here, whereas EGL's
// own error reflects only the latest call. The slot uses 0 for none, which is distinct from
// EGL_SUCCESS (0x3000).
inline EGLint GetEGLError()
{
    tagPyrostGLHooks& h = hooks();
    ++h.eglCalls[PYROST_EGL_GetError];
    EGLint real = ::eglGetError();
    if (h.eglPendingError != 0) {
        EGLint injected = h.eglPendingError;
        h.eglPendingError = 0;
        return injected;
    }
    return real;
}
inline EGLBoolean ReleaseThread()
{
    // On a fault the thread keeps its EGL state, including its current context.
    return eglFails(PYROST_EGL_ReleaseThread) ? EGL_FALSE : ::eglReleaseThread();
}

} // namespace gl
} // namespace Tavrel
