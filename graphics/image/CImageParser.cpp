// CImageParser: codec choice by package entry and name type, the platform decoder fallback, and
// the shared helpers of the codecs.
#include "graphics/image/CImageParser.h"

#include "graphics/image/CImgBMP.h"
#include "graphics/image/CImgJPEG.h"
#include "graphics/image/CImgPNG.h"
#include "graphics/image/image_internal.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/base/Memory.h"
#include "platform/framework/io/CFile.h"
#include "platform/framework/resource/CImageDecoder.h"
#include "platform/framework/resource/CImagePackager.h"

namespace Tavrel {

namespace ImageInternal {

// The buffer must hold MAX_PATH_BYTES bytes. An empty name fails silently, since it is no path at
// all; one that does not fit is logged under the caller's name.
bool toNativePath(const String& name, char* buffer, const wchar_t* caller)
{
    if (name.isEmpty() || !name.convertToMBCS(buffer, CImageParser::MAX_PATH_BYTES)) {
        if (!name.isEmpty()) {
            CLog::warning2(L"RenderEngine", L"%ls: path too long: %ls", caller, name.getBuffer());
        }
        // A refused conversion leaves an empty string, so no caller can open a path that was cut
        // short.
        buffer[0] = '\0';
        return false;
    }
    return true;
}

bool writeImageFile(const String& name, const CImageParser::tagImageInfo& image, ImageWriter write,
                    const wchar_t* caller)
{
    char native[CImageParser::MAX_PATH_BYTES];
    // The converted path is not used further on; the call turns away empty and overlong names
    // before a file is created.
    if (!toNativePath(name, native, caller)) {
        return false;
    }
    CTemporaryFile file;
    if (!file.create(name)) {
        CLog::warning2(L"RenderEngine", L"%ls: Fail to open file: %ls", caller, name.getBuffer());
        return false;
    }
    // commit runs only after write has succeeded, so output that failed halfway is never
    // committed.
    if (!write(file.file(), image) || !file.commit()) {
        CLog::warning2(L"RenderEngine", L"%ls: Fail to write file: %ls", caller, name.getBuffer());
        return false;
    }
    return true;
}

// Turns two bytes a pixel into four: gray 80 with alpha 200 becomes 80, 80, 80, 200. As the three
// colour bytes are equal, the result suits both RGBA and BGRA order. The caller owns the new
// buffer and releases it with Memory::free; NULL means that memory ran out.
unsigned char* expandGrayAlpha(const unsigned char* data, unsigned int width, unsigned int height)
{
    // Widened before multiplying, so the product is not cut to unsigned int where size_t is
    // larger.
    size_t count = static_cast<size_t>(width) * height;
    unsigned char* out = static_cast<unsigned char*>(Memory::malloc(count * 4));
    if (out == NULL) {
        return NULL;
    }
    for (size_t i = 0; i < count; ++i) {
        unsigned char g = data[i * 2];
        out[i * 4] = g;
        out[i * 4 + 1] = g;
        out[i * 4 + 2] = g;
        out[i * 4 + 3] = data[i * 2 + 1];
    }
    return out;
}

} // namespace ImageInternal

unsigned long long CImageParser::s_ullMaxImageBytes = CImageParser::MAX_IMAGE_BYTES;

// The result of every failed decode: data is NULL, which is what callers test, and the format is
// the current setting.
CImageParser::tagImageInfo CImageParser::emptyImage()
{
    tagImageInfo info = {0, 0, Dralk::s_eDIBFormat, NULL};
    return info;
}

// A package entry decides by its own type, whatever the name says, and its result is final: a
// failure there returns the empty image without trying the platform decoder. Without an entry, the
// type of the name picks the codec.
CImageParser::tagImageInfo CImageParser::decode(const String& name, int index)
{
    tagImageInfo result = emptyImage();
    const CImagePackager::tagPackImage* entry = CImagePackager::getImage(index);
    if (entry != NULL) {
        // The entry's bytes; an entry without bytes reads the file of the name.
        switch (entry->type) {
        case CImagePackager::IMAGE_TYPE_PNG:
            result = CImgPNG::getInstance()->decode(name, entry->data, entry->size);
            break;
        case CImagePackager::IMAGE_TYPE_BMP:
            result = CImgBMP::getInstance()->decode(name, entry->data, entry->size);
            break;
        case CImagePackager::IMAGE_TYPE_JPEG:
            result = CImgJPEG::getInstance()->decode(name, entry->data, entry->size);
            break;
        default:
            break;
        }
        return result;
    }
    switch (CImagePackager::getImageType(name)) {
    case CImagePackager::IMAGE_TYPE_PNG:
        result = CImgPNG::getInstance()->decode(name, NULL, 0);
        break;
    case CImagePackager::IMAGE_TYPE_BMP:
        result = CImgBMP::getInstance()->decode(name, NULL, 0);
        break;
    case CImagePackager::IMAGE_TYPE_JPEG:
        result = CImgJPEG::getInstance()->decode(name, NULL, 0);
        break;
    default:
        break;
    }
    // The platform decoder gets its turn both when the name has no known type and when the chosen
    // codec failed.
    if (result.data != NULL) {
        return result;
    }
    result = decodeByImageDecoder(name);
    if (result.data == NULL && !name.isEmpty()) {
        CLog::warning2(L"RenderEngine", L"Not supported image file format: %s", name.getBuffer());
    }
    return result;
}

CImageParser::tagImageInfo CImageParser::decodeByImageDecoder(const String& name)
{
    tagImageInfo result = emptyImage();
    CImageDecoder* decoder = CImageDecoder::getInstance();
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned char* data = NULL;
    if (!decoder->decode(name, width, height, data)) {
        return result;
    }
    if (data == NULL) {
        return result;
    }
    // Checked before the size is multiplied out and memory is requested, so an oversized picture
    // costs no second buffer.
    if (ImageInternal::sizeAllowed(width, height)) {
        size_t count = static_cast<size_t>(width) * height;
        unsigned char* pixels = static_cast<unsigned char*>(Memory::malloc(count * 4));
        if (pixels != NULL) {
            bool rgba = ImageInternal::outputFormat() == Dralk::DIB_FORMAT_RGBA;
            bool premul = Dralk::s_bPreAlphaMultiplication;
            // The whole picture is converted as one long row, which works because both buffers
            // hold four bytes a pixel without padding: 100 by 50 becomes a row of 5000 pixels,
            // 20000 bytes.
            ImageInternal::convertRow32(pixels, data, static_cast<unsigned int>(count), false, rgba, premul);
            result.width = width;
            result.height = height;
            result.format = ImageInternal::outputFormat();
            result.data = pixels;
        }
    } else {
        CLog::warning2(L"RenderEngine", L"CImageParser::decodeByImageDecoder: image too large: %ls", name.getBuffer());
    }
    // The decoder's buffer goes back to the decoder whether the pixels were converted, the size
    // was refused or memory ran out. The result has its own buffer, so it is unaffected.
    decoder->freeData(data);
    return result;
}

// The type of the name alone picks the file format; the pixel format travels inside image for the
// codec to handle. An image without pixels or with a zero side is refused before any codec is
// called, and a name of another type gives false.
bool CImageParser::encode(const tagImageInfo& image, const String& name)
{
    if (image.data == NULL || image.width == 0 || image.height == 0) {
        return false;
    }
    switch (CImagePackager::getImageType(name)) {
    case CImagePackager::IMAGE_TYPE_BMP:
        return CImgBMP::getInstance()->encode(image, name);
    case CImagePackager::IMAGE_TYPE_PNG:
        return CImgPNG::getInstance()->encode(image, name);
    case CImagePackager::IMAGE_TYPE_JPEG:
        return CImgJPEG::getInstance()->encode(image, name);
    default:
        return false;
    }
}

} // namespace Tavrel
