// CImagePackager: the framework's package of images (entries by index) and the type of an image name.
// The package here is empty until a test registers entries.
#pragma once

#include "platform/framework/base/String.h"

namespace Tavrel {

class CImagePackager {
public:
    enum EImageType { IMAGE_TYPE_UNKNOWN = 0, IMAGE_TYPE_BMP = 1, IMAGE_TYPE_PNG = 2, IMAGE_TYPE_JPEG = 3 };

    // One entry of the package.
    struct tagPackImage {
        int type;                   // EImageType
        unsigned int width;
        unsigned int height;
        unsigned int size;          // bytes at data
        const unsigned char* data;  // the encoded image
    };

    // Every member is static; the singleton exists so that both call forms compile.
    static CImagePackager* getInstance();

    // The entry of an index, NULL when there is none (negative indices never have one). The
    // pointer stays valid until the entry is unregistered.
    static const tagPackImage* getImage(int index);
    // By the name's extension, any case: ".bmp" 1, ".png" 2, ".jpg" and ".jpeg" 3, else 0.
    static int getImageType(const String& name);

    // Makes a thumbnail of the image file src, at most width x height with its aspect kept, in
    // the file dst (created or replaced). The conversion is the installed hook's (the host
    // installs one on its imaging library); false without a hook, for an empty path or size, or
    // when the hook fails. Safe from any thread.
    typedef bool (*ConvertImageHook)(const String& src, const String& dst, unsigned int width, unsigned int height);
    static bool convertImage(const String& src, const String& dst, unsigned int width, unsigned int height);
    // NULL removes the hook.
    static void setConvertImageHook(ConvertImageHook hook);
    static ConvertImageHook getConvertImageHook();

    // --- test seams: entries own a copy of the bytes ---
    static bool registerImage(int index, int type, unsigned int width, unsigned int height,
                              const unsigned char* data, unsigned int size);
    static void unregisterImage(int index);
    static void clearImages();

private:
    CImagePackager() {}
};

} // namespace Tavrel
