// CRenderEngine: the framework's render front. Loads one render engine plug-in, keeps one render
// session per screen and drives each frame (beginDraw, the draw calls for the tree, endDraw).
// Every call, into the front and from it into the engine, comes from one thread (the host's
// render thread); nothing here locks.
#pragma once

#include "containers/Array2.h"
#include "platform/framework/base/String.h"
#include "window/tagScreenContext.h"

namespace Tavrel {

class IRenderEngine;
class IRenderSession;
class CRenderGroup;

class CRenderEngine {
public:
    static CRenderEngine* getInstance();
    // unInitialize, then the singleton is deleted.
    static void deleteInstance();

    // Loads the plug-in at pluginPath (absolute: no library search path is used) with
    // dlopen(RTLD_NOW | RTLD_LOCAL), takes the engine from its exported getInstance and initialises
    // it. False, with nothing loaded, for a relative or empty path, a plug-in that cannot be
    // loaded or has no getInstance, no engine, a failed initialize, or when an engine is loaded.
    bool initialize(const String& pluginPath);
    // Releases the cache data of every render item and filter record first (its code lives in the
    // plug-in, and text glyphs hold the engine's fonts), then un-initialises and destroys every
    // session, un-initialises and deletes the engine and unloads the plug-in. Nothing when no
    // engine is loaded.
    void unInitialize();
    bool isInitialized() const { return m_pEngine != NULL; }

    // The loaded engine; NULL when none.
    IRenderEngine* getEngine() const { return m_pEngine; }

    // Asks the engine for the session of id and initialises it with the screen context. An id
    // added before gets the new context. False when no engine is loaded, the engine gives no
    // session or the session's initialize fails.
    bool addScreen(unsigned int id, const tagScreenContext& context);
    // Un-initialises and destroys the session of id; nothing for an unknown id.
    void removeScreen(unsigned int id);
    unsigned int getScreenCount() const { return m_screens.getCount(); }
    // The session of an added screen; NULL for an unknown id.
    IRenderSession* getSession(unsigned int id) const;

    // One frame on the screen of id: beginDraw, drawGroup(root) (skipped for NULL), endDraw with
    // path (empty: nothing written) and the bounds w and h (0: the screen's size). False (logged)
    // for an unknown screen and for a frame the engine did not write to path.
    bool drawFrame(unsigned int id, CRenderGroup* root, const String& path, unsigned int w = 0, unsigned int h = 0);

    // The loaded engine's depth-test switch; false without an engine.
    bool isDepthTestEnabled() const;

    // folder of the running binary joined with fileName: where the host finds the engines.
    static String getPluginPathBesideBinary(const String& fileName);

    TAVREL_DECLARE_ALLOCATOR("CRenderEngine")

private:
    struct tagScreen {
        unsigned int uiId;
        tagScreenContext context;
        IRenderSession* pSession;  // owned by the engine
    };

    CRenderEngine();
    ~CRenderEngine();
    CRenderEngine(const CRenderEngine&);
    CRenderEngine& operator=(const CRenderEngine&);

    int findScreen(unsigned int id) const;
    void unload();

    static CRenderEngine* s_pInstance;

    void* m_pPlugin;            // the dlopen handle
    IRenderEngine* m_pEngine;   // deleted by the front at unInitialize
    String m_strPluginPath;
    Array2<tagScreen> m_screens;
};

} // namespace Tavrel
