// IRenderEngine: the framework's interface to a render engine plug-in (Quillet, Pyrost); both
// implement it with operations in this slot order. A plug-in exports an unmangled
// `IRenderEngine* getInstance()`. Called from the render front's thread.
#pragma once

#include "platform/framework/base/String.h"

namespace Tavrel {

class IRenderSession;
class CRenderText;
class CRender3DEntity;
class C3DRay;
class C3DVector3;

class IRenderEngine {
public:
    virtual ~IRenderEngine() {}

    virtual bool initialize() = 0;
    virtual void unInitialize() = 0;
    virtual void setForMultipleSession() = 0;
    virtual IRenderSession* getRenderSession(unsigned int id) = 0;
    virtual void destroyRenderSession(unsigned int id) = 0;
    virtual void releaseCacheData() = 0;
    virtual void releaseCacheBigImage() = 0;
    virtual void releaseCacheImage() = 0;
    virtual void releaseCacheImage(const String& name) = 0;
    virtual void releaseCacheMesh() = 0;
    virtual void releaseCacheMesh(const String& name) = 0;
    virtual void releaseCacheProgram(unsigned int id) = 0;
    virtual bool convertImage(const String& src, const String& dst, unsigned int w, unsigned int h) = 0;
    virtual bool loadImage(const String& path, unsigned char** pixels, unsigned int* w, unsigned int* h) = 0;
    virtual bool saveImage(const unsigned char* pixels, unsigned int w, unsigned int h, const String& path) = 0;
    virtual bool mergeImage(unsigned char* src, unsigned int srcW, unsigned int srcH, unsigned char* dst,
                            unsigned int dstW, unsigned int dstH, unsigned int x, unsigned int y) = 0;
    virtual void getImageInfo(const String& name, unsigned int* w, unsigned int* h) = 0;
    virtual void getImageInfo(int index, unsigned int* w, unsigned int* h) = 0;
    virtual void buildTextLayoutInfo(CRenderText* text) = 0;
    virtual int subEntityHitTest(CRender3DEntity* entity, C3DRay& ray, C3DVector3& hit) = 0;
    virtual bool compileShaderProgram(unsigned int shaderId, String& message) = 0;
    virtual bool takeScreenShot(const String& path) = 0;
    virtual bool isCanRun() = 0;
    virtual unsigned int getGPUMemorySize() = 0;
    virtual void enableDepthTest() = 0;
    virtual void disableDepthTest() = 0;
    virtual bool isDepthTestEnabled() const = 0;
    virtual void finishDrawing() = 0;
};

// The plug-in's exported entry, looked up by the name "getInstance".
typedef IRenderEngine* (*PFN_GetRenderEngine)();

} // namespace Tavrel
