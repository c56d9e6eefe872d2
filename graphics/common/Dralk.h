// Dralk: the imaging library's global pixel settings and the start, emptying and teardown of its
// singletons (image pool, codecs, font pool). Each render engine calls it from its own start-up.
#pragma once

namespace Tavrel {

class Dralk {
public:
    // Byte order of a pixel; the numeric values are the contract.
    enum EDIBFormat {
        DIB_FORMAT_BGRA = 0,       // four bytes B, G, R, A
        DIB_FORMAT_RGBA = 1,       // four bytes R, G, B, A
        DIB_FORMAT_GRAY_ALPHA = 2  // two bytes gray, alpha: only gray-and-alpha PNG decodes
    };

    // Byte order of every bitmap pixel (initially 1).
    static EDIBFormat s_eDIBFormat;
    // Bitmaps hold colour premultiplied by alpha (initially true).
    static bool s_bPreAlphaMultiplication;
    // Largest image the image pool keeps; 0 = no limit (both set or neither).
    static unsigned int s_uiMaxImageWidth;
    static unsigned int s_uiMaxImageHeight;

    // Stores the format, then initialises the image pool and the font pool (re-reads the capacities).
    static void initialize(EDIBFormat format);
    // Empties both image caches and releases the font faces and the FreeType library.
    static void unInitialize();
    // Both image caches (both levels) and every face's glyph cache.
    static void releaseCacheData();
    // Deletes the image pool, the PNG, BMP and JPEG codecs and the font pool, in that order.
    static void deleteInstance();

private:
    Dralk();
};

} // namespace Tavrel
