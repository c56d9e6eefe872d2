// The GL and EGL call counters and fault switches of Pyrost's call wrappers (GLCalls.h). The
// plug-in exports getPyrostGLHooks; tests read the counts (draw calls, blend changes, read-backs,
// live GL objects) and make a call fail (GL_OUT_OF_MEMORY after a texture upload, a failed swap).
// Plain C data, render thread only.
#pragma once

#define PYROST_GL_CALL_NAMES(X) \
    X(ActiveTexture) X(AttachShader) X(BindAttribLocation) X(BindBuffer) X(BindFramebuffer) X(BindTexture) \
    X(BlendFunc) X(BufferData) X(BufferSubData) X(CheckFramebufferStatus) X(Clear) X(ClearColor)            \
    X(ClearDepthf) X(CompileShader) X(CreateProgram) X(CreateShader) X(CullFace) X(DeleteBuffers)           \
    X(DeleteFramebuffers) X(DeleteProgram) X(DeleteShader) X(DeleteTextures) X(DepthFunc) X(Disable)        \
    X(DisableVertexAttribArray) X(DrawElements) X(Enable) X(EnableVertexAttribArray) X(Finish)              \
    X(FramebufferTexture2D) X(FrontFace) X(GenBuffers) X(GenFramebuffers) X(GenTextures) X(GetError)        \
    X(GetFloatv) X(GetIntegerv) X(GetProgramInfoLog) X(GetProgramiv) X(GetShaderInfoLog) X(GetShaderiv)     \
    X(GetUniformLocation) X(IsEnabled) X(LineWidth) X(LinkProgram) X(PixelStorei) X(ReadPixels)             \
    X(ShaderSource) X(TexImage2D) X(TexParameteri) X(TexSubImage2D) X(Uniform1f) X(Uniform1fv) X(Uniform1i) \
    X(Uniform1iv) X(Uniform2fv) X(Uniform2iv) X(Uniform3fv) X(Uniform3iv) X(Uniform4fv) X(Uniform4iv)       \
    X(UniformMatrix2fv) X(UniformMatrix3fv) X(UniformMatrix4fv) X(UseProgram) X(VertexAttribPointer)        \
    X(Viewport)

#define PYROST_EGL_CALL_NAMES(X)                                                                          \
    X(GetPlatformDisplay) X(Initialize) X(Terminate) X(ChooseConfig) X(CreatePbufferSurface)              \
    X(GetConfigAttrib) X(CreateContext) X(MakeCurrent) X(DestroyContext) X(DestroySurface) X(SwapBuffers) \
    X(QuerySurface) X(GetError) X(ReleaseThread)

#define PYROST_ENUM_GL(name) PYROST_GL_##name,
#define PYROST_ENUM_EGL(name) PYROST_EGL_##name,
enum EPyrostGLCall { PYROST_GL_CALL_NAMES(PYROST_ENUM_GL) PYROST_GL_CALL_COUNT };
enum EPyrostEGLCall { PYROST_EGL_CALL_NAMES(PYROST_ENUM_EGL) PYROST_EGL_CALL_COUNT };
#undef PYROST_ENUM_GL
#undef PYROST_ENUM_EGL

struct tagPyrostGLHooks {
    // Calls made through the wrappers, by call.
    unsigned long long glCalls[PYROST_GL_CALL_COUNT];
    unsigned long long eglCalls[PYROST_EGL_CALL_COUNT];
    // GL objects made minus deleted, and EGL surfaces and contexts.
    long liveTextures;
    long liveBuffers;
    long liveFramebuffers;
    long livePrograms;
    long liveShaders;
    long liveSurfaces;
    long liveContexts;
    // GL fault: each of the next glFailTimes calls of glFailCall makes the next glGetError answer
    // glFailError (glFailCall -1: off).
    int glFailCall;
    unsigned int glFailError;
    unsigned int glFailTimes;
    unsigned int glPendingError;
    // EGL fault: the next eglFailTimes calls of eglFailCall fail (eglChooseConfig answers true with
    // no configuration) and eglGetError answers eglFailError.
    int eglFailCall;
    int eglFailError;
    unsigned int eglFailTimes;
    int eglPendingError;
    // Above 0: what GL_MAX_TEXTURE_IMAGE_UNITS reads as.
    int maxTextureUnits;
    // Bytes handed to GL with their data (an allocation without data counts nothing): texture
    // images, vertex buffers and index buffers.
    unsigned long long textureBytes;
    unsigned long long vertexBytes;
    unsigned long long indexBytes;
};

typedef tagPyrostGLHooks* (*PFN_GetPyrostGLHooks)();

// Lookups of the texture pool's image road and of the glyph atlases, and how many found what
// they looked for (exported as getPyrostCacheStats).
struct tagPyrostCacheStats {
    unsigned long long imageLookups;
    unsigned long long imageHits;
    unsigned long long glyphLookups;
    unsigned long long glyphHits;
};

typedef void (*PFN_GetPyrostCacheStats)(tagPyrostCacheStats* stats);
