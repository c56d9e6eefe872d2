// CMeshPool: the singleton and its named meshes.
#include "platform/framework/resource/CMeshPool.h"

namespace Tavrel {

CMeshPool* CMeshPool::s_pInstance = NULL;

CMeshPool* CMeshPool::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CMeshPool();
    }
    return s_pInstance;
}

void CMeshPool::deleteInstance()
{
    delete s_pInstance;
    s_pInstance = NULL;
}

bool CMeshPool::addMesh(const String& name, CacheObject* mesh)
{
    if (name.isEmpty() || mesh == NULL) {
        return false;
    }
    ObjectPtr<CacheObject> held(mesh);
    mesh->setCacheName(name);
    return m_meshes.setValueByKey(name, held);
}

CacheObject* CMeshPool::getMesh(const String& name) const
{
    return m_meshes.getValueByKey(name).getRaw();
}

void CMeshPool::deleteMesh(const String& name)
{
    m_meshes.deleteItem(name);
}

} // namespace Tavrel
