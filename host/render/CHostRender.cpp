// CHostRender: start-up and shutdown of the render side and one frame.
#include "host/render/CHostRender.h"

#include <string>

#include "graphics/bitmap/CDIB.h"
#include "graphics/common/Dralk.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CPath.h"
#include "platform/framework/render/CRenderEngine.h"
#include "platform/framework/render/RenderTree.h"
#include "softrender/CImpRenderSession.h"
#include "host/CHost.h"
#include "window/tagScreenContext.h"

namespace Tavrel {

namespace {
// Drives the process-wide render front for one screen: start-up loads an engine plug-in and adds
// the screen, each frame is handed to the front, and shutdown deletes the front. The started flag
// gates drawing and reading back, and is set only after every start-up step has worked. Reading
// pixels back also depends on the software engine being loaded, because it casts the session to
// that engine's class. The text dump of a tree needs no engine at all.
const wchar_t* const TAG = L"Tavrel";
} // namespace

const wchar_t* const CHostRender::SOFT_ENGINE_PLUGIN = L"libQuillet.so";
const wchar_t* const CHostRender::GL_ENGINE_PLUGIN = L"libPyrost.so";

CHostRender::CHostRender() : m_bStarted(false), m_bSoftEngine(false), m_uiWidth(0), m_uiHeight(0) {}

CHostRender::~CHostRender()
{
    shutDown();
}

bool CHostRender::startUp(const String& pluginFolder, const String& pluginFile, unsigned int width, unsigned int height)
{
    // While started, the arguments are ignored; another plug-in or size needs shutDown first.
    if (m_bStarted) {
        return true;
    }
    String folder = pluginFolder.isEmpty() ? CHost::getHostFolder() : pluginFolder;
    if (folder.isEmpty() || pluginFile.isEmpty()) {
        CLog::error2(TAG, L"CHostRender::startUp: no plug-in folder or file");
        return false;
    }
    if (width == 0 || height == 0) {
        CLog::error2(TAG, L"CHostRender::startUp: empty screen size");
        return false;
    }
    String path = CPath::generateAbsolutePath(folder, pluginFile);
    CRenderEngine* front = CRenderEngine::getInstance();
    if (!front->initialize(path)) {
        // Deleting the front discards a half-made start, so a later call begins from nothing.
        CRenderEngine::deleteInstance();
        return false;
    }
    tagScreenContext context;
    context.uiWidth = width;
    context.uiHeight = height;
    if (!front->addScreen(SCREEN_ID, context)) {
        CRenderEngine::deleteInstance();
        return false;
    }
    // The members change only after every step succeeded, so after a failed start shutDown has
    // nothing to do.
    m_strPluginPath = path;
    // The engine is recognised by its exact file name alone, and readSoftFrame's cast relies on
    // this answer.
    m_bSoftEngine = pluginFile == SOFT_ENGINE_PLUGIN;
    m_uiWidth = width;
    m_uiHeight = height;
    m_bStarted = true;
    return true;
}

// Does nothing unless started, so it can be called repeatedly and from the destructor. The width
// and height keep their last values.
void CHostRender::shutDown()
{
    if (!m_bStarted) {
        return;
    }
    m_bStarted = false;
    m_bSoftEngine = false;
    m_strPluginPath = String();
    // The front releases the tree's cache data before the engine goes; the tree itself lives on
    // with its owner and could be drawn again by a new engine.
    CRenderEngine::deleteInstance();
}

bool CHostRender::renderFrame(CRenderGroup* root, const String& path)
{
    if (!m_bStarted || root == NULL) {
        return false;
    }
    return CRenderEngine::getInstance()->drawFrame(SCREEN_ID, root, path);
}


namespace {

// The session is the software engine's own class, defined in its plug-in; the sanitizer's
// dynamic-type check, which needs that class's type information here, is off for this cast.
__attribute__((no_sanitize("vptr"))) const CDIB* softFrameOf(IRenderSession* session)
{
    // static_cast checks nothing at run time: the caller must already know that the software
    // engine is loaded, as readSoftFrame does through m_bSoftEngine.
    return session != NULL ? &static_cast<CImpRenderSession*>(session)->getEntry().getFrame() : NULL;
}

// Writes the item, then its children one level deeper, so a parent's line comes before its
// children's. A text at depth 1 reads, after two spaces: text (10, 20) 100x30 "Hi".
void appendItem(std::wstring& out, const CRenderItem* item, unsigned int depth)
{
    // Indexed by the value of getKind, so the order must follow the kind constants, with the group
    // last.
    static const wchar_t* const KINDS[] = {L"item", L"text", L"image", L"canvas", L"effect",
                                           L"viewport", L"3d-viewport", L"group"};
    int kind = item->getKind();
    out.append(depth * 2, L' ');
    // A kind outside the table is printed as a plain item instead of reading past the array.
    out += kind >= 0 && kind <= CRenderItem::KIND_GROUP ? KINDS[kind] : L"item";
    out += String::format(L" (%d, %d) %ux%u", item->getX(), item->getY(), item->getWidth(), item->getHeight()).str();
    if (kind == CRenderItem::KIND_TEXT) {
        out += L" \"";
        const String& text = static_cast<const CRenderText*>(item)->getText();
        for (unsigned int i = 0; i < text.length(); ++i) {
            // Control characters other than the line feed, such as a tab, become one space each.
            wchar_t c = text.getAt(i);
            // One line per item: line breaks, quotes and backslashes are escaped.
            out += c == L'\n' ? std::wstring(L"\\n") : c == L'"' ? std::wstring(L"\\\"")
                 : c == L'\\' ? std::wstring(L"\\\\") : c < 0x20 ? std::wstring(L" ") : std::wstring(1, c);
        }
        out += L"\"";
    } else if (kind == CRenderItem::KIND_IMAGE) {
        const String& name = static_cast<const CRenderImage*>(item)->getImageName();
        if (!name.isEmpty()) {
            out += L" ";
            out += name.str();
        }
    }
    out += L"\n";
    if (kind == CRenderItem::KIND_GROUP) {
        const CRenderGroup* group = static_cast<const CRenderGroup*>(item);
        for (unsigned int i = 0; i < group->getChildCount(); ++i) {
            // Empty child slots are skipped and leave no trace in the text.
            if (group->getChild(i) != NULL) {
                appendItem(out, group->getChild(i), depth + 1);
            }
        }
    }
}

} // namespace

bool CHostRender::readSoftFrame(std::vector<unsigned char>& rgba) const
{
    if (!m_bStarted || !m_bSoftEngine) {
        return false;
    }
    const CDIB* frame = softFrameOf(CRenderEngine::getInstance()->getSession(SCREEN_ID));
    // The output vector is still untouched here; it is resized only once a frame is known to
    // exist.
    if (frame == NULL || frame->isEmpty()) {
        return false;
    }
    size_t count = static_cast<size_t>(frame->getWidth()) * frame->getHeight();
    const unsigned char* pixels = frame->getData();
    // The output is always red first, so red and blue swap places when the bitmap stores blue
    // first.
    bool bgra = Dralk::s_eDIBFormat == Dralk::DIB_FORMAT_BGRA;
    rgba.resize(count * 4);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = pixels + i * 4;
        unsigned int r = bgra ? p[2] : p[0];
        unsigned int g = p[1];
        unsigned int b = bgra ? p[0] : p[2];
        unsigned int a = p[3];
        // Undoes the alpha multiplication. Alpha 0 would divide by zero and 255 changes nothing,
        // so both are left out. Red 100 at alpha 128 becomes (25500 + 64) / 128 = 199.
        if (Dralk::s_bPreAlphaMultiplication && a != 0 && a != 255) {
            r = (r * 255 + a / 2) / a;
            g = (g * 255 + a / 2) / a;
            b = (b * 255 + a / 2) / a;
        }
        unsigned char* q = &rgba[i * 4];
        // A colour stored above its alpha overshoots: 130 at alpha 128 gives 259, which would wrap
        // to 3 without the limit.
        q[0] = static_cast<unsigned char>(r > 255 ? 255 : r);
        q[1] = static_cast<unsigned char>(g > 255 ? 255 : g);
        q[2] = static_cast<unsigned char>(b > 255 ? 255 : b);
        q[3] = static_cast<unsigned char>(a);
    }
    return true;
}

String CHostRender::describeTree(const CRenderGroup* root)
{
    std::wstring out;
    // A null root gives an empty text.
    if (root != NULL) {
        appendItem(out, root, 0);
    }
    return String(out);
}

} // namespace Tavrel
