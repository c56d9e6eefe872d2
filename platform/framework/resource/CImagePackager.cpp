// CImagePackager: test-registrable package entries and the extension rule for image types.
#include "platform/framework/resource/CImagePackager.h"

#include <atomic>
#include <cwchar>
#include <map>
#include <mutex>
#include <vector>

namespace Tavrel {

namespace {

// Stores encoded images by index, names an image's type from its extension and passes thumbnail
// requests to an installed hook. The map owns its entries through raw pointers, so the functions
// that drop or replace an entry delete it themselves. A mutex guards the map, but getImage returns
// a pointer that is used after the lock is gone. The hook is a separate atomic and does not need
// the mutex.
struct Entry {
    CImagePackager::tagPackImage image;
    std::vector<unsigned char> bytes;
};

struct PackState {
    std::mutex lock;
    std::map<int, Entry*> entries;
};

std::atomic<CImagePackager::ConvertImageHook> s_convertImageHook(nullptr);

PackState& packState()
{
    static PackState* s = new PackState;
    return *s;
}

// Only text is folded to lower case, and only A to Z, so suffix must be given in lower case. For
// "A.PNG" and ".png", n is 4 and the comparison starts at index 1.
bool endsWithNoCase(const std::wstring& text, const wchar_t* suffix)
{
    size_t n = wcslen(suffix);
    if (text.size() < n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        wchar_t c = text[text.size() - n + i];
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
        if (c != suffix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

CImagePackager* CImagePackager::getInstance()
{
    static CImagePackager instance;
    return &instance;
}

const CImagePackager::tagPackImage* CImagePackager::getImage(int index)
{
    if (index < 0) {
        return NULL;
    }
    PackState& s = packState();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.entries.find(index);
    return it == s.entries.end() ? NULL : &it->second->image;
}

int CImagePackager::getImageType(const String& name)
{
    const std::wstring& text = name.str();
    if (endsWithNoCase(text, L".bmp")) {
        return IMAGE_TYPE_BMP;
    }
    if (endsWithNoCase(text, L".png")) {
        return IMAGE_TYPE_PNG;
    }
    if (endsWithNoCase(text, L".jpg") || endsWithNoCase(text, L".jpeg")) {
        return IMAGE_TYPE_JPEG;
    }
    return IMAGE_TYPE_UNKNOWN;
}

bool CImagePackager::registerImage(int index, int type, unsigned int width, unsigned int height,
                                   const unsigned char* data, unsigned int size)
{
    if (index < 0 || (data == NULL && size > 0)) {
        return false;
    }
    Entry* entry = new Entry;
    // The copy is made before the lock is taken, so a large image does not hold up other callers.
    // NULL with size 0 gives an empty entry whose data is NULL.
    entry->bytes.assign(data, data + size);
    entry->image.type = type;
    entry->image.width = width;
    entry->image.height = height;
    entry->image.size = size;
    // Points into the entry's own vector, so bytes must not be resized after this.
    entry->image.data = entry->bytes.empty() ? NULL : entry->bytes.data();
    PackState& s = packState();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.entries.find(index);
    if (it != s.entries.end()) {
        // Registering an index again frees the old entry, which also ends the life of a pointer
        // getImage gave out for it.
        delete it->second;
        it->second = entry;
    } else {
        s.entries[index] = entry;
    }
    return true;
}

void CImagePackager::unregisterImage(int index)
{
    PackState& s = packState();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.entries.find(index);
    if (it != s.entries.end()) {
        delete it->second;
        s.entries.erase(it);
    }
}

void CImagePackager::clearImages()
{
    PackState& s = packState();
    std::lock_guard<std::mutex> guard(s.lock);
    for (auto& pair : s.entries) {
        delete pair.second;
    }
    s.entries.clear();
}

bool CImagePackager::convertImage(const String& src, const String& dst, unsigned int width, unsigned int height)
{
    // Loaded once, so the pointer tested is the pointer called even if another thread changes the
    // hook in between.
    ConvertImageHook hook = s_convertImageHook.load();
    if (hook == nullptr || src.isEmpty() || dst.isEmpty() || width == 0 || height == 0) {
        return false;
    }
    return hook(src, dst, width, height);
}

void CImagePackager::setConvertImageHook(ConvertImageHook hook)
{
    s_convertImageHook.store(hook);
}

CImagePackager::ConvertImageHook CImagePackager::getConvertImageHook()
{
    return s_convertImageHook.load();
}

} // namespace Tavrel
