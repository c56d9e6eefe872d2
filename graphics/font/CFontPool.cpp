// CFontPool: the faces by (name, size) and the FreeType library they share.
#include "graphics/font/CFontPool.h"

#include "containers/Array2.h"

namespace Tavrel {

CFontPool* CFontPool::s_pInstance = NULL;

CFontPool* CFontPool::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CFontPool();
    }
    return s_pInstance;
}

void CFontPool::deleteInstance()
{
    delete s_pInstance;
    s_pInstance = NULL;
}

CFontPool::~CFontPool()
{
    unInitialize();
}

void CFontPool::initialize()
{
    if (m_library.getRaw() != NULL) {
        return;
    }
    CFontLibrary* library = new CFontLibrary();
    if (library == NULL) {
        return;
    }
    ObjectPtr<CFontLibrary> held(library);
    if (library->create()) {
        m_library = held;
    }
}

void CFontPool::unInitialize()
{
    clear();
    m_library.free();
}

void CFontPool::clear()
{
    // Glyphs hold their face: each face empties its cache first, so the map's reference is the
    // last one unless a laid-out text still holds a glyph or the face.
    m_faces.resetIterator();
    while (m_faces.hasNext()) {
        Map2<tagFaceKey, ObjectPtr<CFontFace>, tagFaceKey>::tagPair pair = m_faces.next();
        if (pair.pKey == NULL) {
            break;
        }
        CFontFace* face = pair.pValue->getRaw();
        if (face != NULL) {
            face->clear();
        }
    }
    m_faces.clear();
}

FT_Library CFontPool::getLibrary() const
{
    CFontLibrary* library = m_library.getRaw();
    return library != NULL ? library->getLibrary() : NULL;
}

CFontFace* CFontPool::getFontFace(const String& name, unsigned int size)
{
    bool outOfMemory = false;
    return getFontFace(name, size, outOfMemory);
}

CFontFace* CFontPool::getFontFace(const String& name, unsigned int size, bool& outOfMemory)
{
    outOfMemory = false;
    if (getLibrary() == NULL) {
        return NULL;
    }
    tagFaceKey key(name, size);
    CFontFace* found = m_faces.getValueByKey(key).getRaw();
    if (found != NULL) {
        return found;
    }
    CFontFace* face = new CFontFace(name, size);
    if (face == NULL) {
        outOfMemory = true;
        return NULL;
    }
    ObjectPtr<CFontFace> held(face);
    if (face->getFace() == NULL) {
        return NULL;  // held deletes it
    }
    if (!m_faces.addItem(key, held)) {
        outOfMemory = true;
        return NULL;
    }
    return face;
}

} // namespace Tavrel
