// CMeshPool: the framework's cache of meshes by name (file meshes built once and shared). The
// engines empty it or drop one name when asked to release their mesh caches.
#pragma once

#include "containers/Compare.h"
#include "containers/Map2.h"
#include "graphics/common/ObjectPtr.h"
#include "platform/framework/base/String.h"
#include "platform/framework/resource/CacheObject.h"

namespace Tavrel {

class CMeshPool {
public:
    static CMeshPool* getInstance();
    static void deleteInstance();

    // Keeps a reference on mesh under name (its cache name becomes name); a name already held is
    // replaced. A mesh that nothing else references is freed when the pool drops it, also when
    // adding fails. False for an empty name, a NULL mesh or when memory runs out.
    bool addMesh(const String& name, CacheObject* mesh);
    // NULL when the name is not held. The pool keeps its reference.
    CacheObject* getMesh(const String& name) const;
    unsigned int getCount() const { return m_meshes.getCount(); }

    // Drops every mesh.
    void clear() { m_meshes.clear(); }
    // Drops the mesh of name; nothing for an unknown name.
    void deleteMesh(const String& name);

    TAVREL_DECLARE_ALLOCATOR("CMeshPool")

private:
    CMeshPool() {}
    ~CMeshPool() {}
    CMeshPool(const CMeshPool&);
    CMeshPool& operator=(const CMeshPool&);

    static CMeshPool* s_pInstance;

    Map2<String, ObjectPtr<CacheObject>, tagStringCompare> m_meshes;
};

} // namespace Tavrel
