// CImgPNG: libpng reading (from bytes through a bounded memory stream, or from a file) and writing;
// libpng errors jump back to the function that holds the resources in its context.
#include "graphics/image/CImgPNG.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>

#include "graphics/image/image_internal.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CFile.h"

namespace Tavrel {

CImgPNG* CImgPNG::s_pInstance = NULL;

namespace {

const unsigned int kSignatureBytes = 8;
// Signature, then the IHDR chunk's length, type, width, height, bit depth and colour type.
const unsigned int kHeadBytes = 26;
// zlib's fastest level (Z_BEST_SPEED).
const int kWriteLevel = 1;

struct MemoryStream {
    const unsigned char* start;
    const unsigned char* position;
    const unsigned char* end;
};

// A short read is an error: libpng never parses bytes it was not given.
void readDataFromInputStream(png_structp png, png_bytep out, png_size_t count)
{
    MemoryStream* stream = static_cast<MemoryStream*>(png_get_io_ptr(png));
    if (stream == NULL) {
        CLog::error2(L"RenderEngine", L"::readDataFromInputStream: 1");
        png_error(png, "no input stream");
    }
    size_t left = static_cast<size_t>(stream->end - stream->position);
    if (count > left) {
        memcpy(out, stream->position, left);
        stream->position = stream->end;
        CLog::error2(L"RenderEngine", L"::readDataFromInputStream: 2");
        png_error(png, "short read");
    }
    memcpy(out, stream->position, count);
    stream->position += count;
}

void silentWarning(png_structp, png_const_charp) {}

void logError(png_structp png, png_const_charp message)
{
    CLog::warning2(L"RenderEngine", L"CImgPNG: %hs", message);
    png_longjmp(png, 1);
}

unsigned int readBE32(const unsigned char* p)
{
    return (static_cast<unsigned int>(p[0]) << 24) | (static_cast<unsigned int>(p[1]) << 16) |
           (static_cast<unsigned int>(p[2]) << 8) | p[3];
}

// The signature and the image header, checked before libpng allocates anything: the size must be
// allowed, and 16-bit channels (refused anyway) would need more than 4 bytes a pixel.
bool checkHead(const unsigned char* head, unsigned int& width, unsigned int& height)
{
    if (!png_check_sig(const_cast<unsigned char*>(head), kSignatureBytes)) {
        return false;
    }
    if (memcmp(head + 12, "IHDR", 4) != 0) {
        return false;
    }
    width = readBE32(head + 16);
    height = readBE32(head + 20);
    unsigned int bitDepth = head[24];
    return ImageInternal::sizeAllowed(width, height) && bitDepth <= 8;
}

struct ReadContext {
    png_structp png;
    png_infop info;
    FILE* file;
    unsigned int width;
    unsigned int height;
    // width * height * 4 bytes: every expanded row of 8-bit channels fits a 4-byte-a-pixel row, so
    // libpng decodes straight into it and the conversion runs in place.
    unsigned char* pixels;
    png_bytep* rows;
    MemoryStream stream;
    CImageParser::tagImageInfo result;
};

// Runs libpng; false after a libpng error. Everything to release is in ctx, and no object with a
// destructor lives across the jump.
bool readImage(ReadContext* ctx)
{
    if (setjmp(png_jmpbuf(ctx->png))) {
        return false;
    }
    png_set_sig_bytes(ctx->png, kSignatureBytes);
    png_set_rows(ctx->png, ctx->info, ctx->rows);
    png_read_png(ctx->png, ctx->info, PNG_TRANSFORM_EXPAND, NULL);
    png_uint_32 width = png_get_image_width(ctx->png, ctx->info);
    png_uint_32 height = png_get_image_height(ctx->png, ctx->info);
    int bitDepth = png_get_bit_depth(ctx->png, ctx->info);
    int colourType = png_get_color_type(ctx->png, ctx->info);
    if (bitDepth != 8 || width != ctx->width || height != ctx->height ||
        png_get_rows(ctx->png, ctx->info) != ctx->rows) {
        return true;
    }
    size_t w = width;
    size_t stride = w * 4;
    bool rgba = ImageInternal::outputFormat() == Dralk::DIB_FORMAT_RGBA;
    bool premul = Dralk::s_bPreAlphaMultiplication;
    if (colourType == PNG_COLOR_TYPE_RGB_ALPHA) {
        for (size_t y = 0; y < height; ++y) {
            unsigned char* row = ctx->pixels + y * stride;
            ImageInternal::convertRow32(row, row, width, true, rgba, premul);
        }
        ctx->result.format = ImageInternal::outputFormat();
    } else if (colourType == PNG_COLOR_TYPE_RGB) {
        for (size_t y = 0; y < height; ++y) {
            unsigned char* row = ctx->pixels + y * stride;
            ImageInternal::expandRow24(row, row, width, true, rgba);
        }
        ctx->result.format = ImageInternal::outputFormat();
    } else if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        // Two bytes a pixel, format 2, packed to the front of the block; the image pool turns it into four.
        unsigned char* out = ctx->pixels;
        for (size_t y = 0; y < height; ++y) {
            const unsigned char* src = ctx->pixels + y * stride;
            for (size_t x = 0; x < w; ++x, src += 2, out += 2) {
                unsigned char g = src[0];
                unsigned char a = src[1];
                out[0] = premul ? ImageInternal::premultiply(g, a) : g;
                out[1] = a;
            }
        }
        ctx->result.format = Dralk::DIB_FORMAT_GRAY_ALPHA;
    } else {
        return true;
    }
    ctx->result.width = width;
    ctx->result.height = height;
    ctx->result.data = ctx->pixels;
    ctx->pixels = NULL;
    return true;
}

struct WriteContext {
    png_structp png;
    png_infop info;
    CFile* file;
    unsigned char* row;
};

// A failed write is an error: the file would be cut short.
void writeDataToFile(png_structp png, png_bytep data, png_size_t count)
{
    CFile* file = static_cast<CFile*>(png_get_io_ptr(png));
    while (count > 0) {
        unsigned int part = count > 0x40000000u ? 0x40000000u : static_cast<unsigned int>(count);
        if (file == NULL || !file->writeData(data, part)) {
            png_error(png, "write error");
        }
        data += part;
        count -= part;
    }
}

// Writes go straight to the descriptor: nothing to flush.
void flushFile(png_structp) {}

bool writeImage(WriteContext* ctx, const CImageParser::tagImageInfo& image)
{
    if (setjmp(png_jmpbuf(ctx->png))) {
        return false;
    }
    png_set_write_fn(ctx->png, ctx->file, writeDataToFile, flushFile);
    // Frames are written as fast as they are drawn: deflate's fastest level and the Up filter on
    // every row, rather than libpng's level 6 and its search over all five filters per row. The
    // files come out about 1.7 times larger.
    png_set_compression_level(ctx->png, kWriteLevel);
    png_set_filter(ctx->png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(ctx->png, ctx->info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(ctx->png, ctx->info);
    size_t rowBytes = static_cast<size_t>(image.width) * 4;
    for (unsigned int y = 0; y < image.height; ++y) {
        const unsigned char* src = image.data + y * rowBytes;
        if (image.format == Dralk::DIB_FORMAT_RGBA) {
            png_write_row(ctx->png, src);
            continue;
        }
        for (size_t x = 0; x < rowBytes; x += 4) {
            ctx->row[x] = src[x + 2];
            ctx->row[x + 1] = src[x + 1];
            ctx->row[x + 2] = src[x];
            ctx->row[x + 3] = src[x + 3];
        }
        png_write_row(ctx->png, ctx->row);
    }
    png_write_end(ctx->png, ctx->info);
    return true;
}

} // namespace

CImgPNG* CImgPNG::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CImgPNG;
    }
    return s_pInstance;
}

void CImgPNG::deleteInstance()
{
    delete s_pInstance;
    s_pInstance = NULL;
}

CImageParser::tagImageInfo CImgPNG::decode(const String& name, const unsigned char* data, unsigned int len)
{
    ReadContext ctx;
    memset(&ctx, 0, sizeof(ctx));
    ctx.result = CImageParser::emptyImage();
    unsigned char head[kHeadBytes];
    if (data != NULL) {
        if (len < kHeadBytes) {
            return ctx.result;
        }
        memcpy(head, data, kHeadBytes);
    } else {
        char path[CImageParser::MAX_PATH_BYTES];
        if (!ImageInternal::toNativePath(name, path, L"CImgPNG::decode")) {
            return ctx.result;
        }
        ctx.file = fopen(path, "rb");
        if (ctx.file == NULL) {
            return ctx.result;
        }
        if (fread(head, 1, kHeadBytes, ctx.file) != kHeadBytes || fseek(ctx.file, kSignatureBytes, SEEK_SET) != 0) {
            fclose(ctx.file);
            return ctx.result;
        }
    }
    if (checkHead(head, ctx.width, ctx.height)) {
        size_t stride = static_cast<size_t>(ctx.width) * 4;
        ctx.pixels = static_cast<unsigned char*>(Memory::malloc(stride * ctx.height));
        ctx.rows = static_cast<png_bytep*>(Memory::mallocArray(ctx.height, sizeof(png_bytep)));
        if (ctx.pixels != NULL && ctx.rows != NULL) {
            for (unsigned int y = 0; y < ctx.height; ++y) {
                ctx.rows[y] = ctx.pixels + y * stride;
            }
            ctx.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, logError, silentWarning);
        }
    }
    if (ctx.png != NULL) {
        ctx.info = png_create_info_struct(ctx.png);
    }
    if (ctx.png != NULL && ctx.info != NULL) {
        if (data != NULL) {
            ctx.stream.start = data;
            ctx.stream.position = data + kSignatureBytes;
            ctx.stream.end = data + len;
            png_set_read_fn(ctx.png, &ctx.stream, readDataFromInputStream);
        } else {
            png_init_io(ctx.png, ctx.file);
        }
        if (!readImage(&ctx)) {
            ctx.result = CImageParser::emptyImage();
        }
    }
    if (ctx.png != NULL) {
        png_destroy_read_struct(&ctx.png, ctx.info != NULL ? &ctx.info : NULL, NULL);
    }
    if (ctx.file != NULL) {
        fclose(ctx.file);
    }
    Memory::free(ctx.rows);
    Memory::free(ctx.pixels);
    return ctx.result;
}

namespace {

bool writePng(CFile& file, const CImageParser::tagImageInfo& image)
{
    WriteContext ctx;
    memset(&ctx, 0, sizeof(ctx));
    ctx.file = &file;
    ctx.row = static_cast<unsigned char*>(Memory::malloc(static_cast<size_t>(image.width) * 4));
    if (ctx.row == NULL) {
        return false;
    }
    bool ok = false;
    ctx.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, logError, silentWarning);
    if (ctx.png != NULL) {
        ctx.info = png_create_info_struct(ctx.png);
    }
    if (ctx.png != NULL && ctx.info != NULL) {
        ok = writeImage(&ctx, image);
    }
    if (ctx.png != NULL) {
        png_destroy_write_struct(&ctx.png, ctx.info != NULL ? &ctx.info : NULL);
    }
    Memory::free(ctx.row);
    return ok;
}

} // namespace

bool CImgPNG::encode(const CImageParser::tagImageInfo& image, const String& name)
{
    if (image.data == NULL || image.width == 0 || image.height == 0 || image.format == Dralk::DIB_FORMAT_GRAY_ALPHA ||
        image.width > 0x7FFFFFFFu || image.height > 0x7FFFFFFFu) {
        return false;
    }
    return ImageInternal::writeImageFile(name, image, &writePng, L"CImgPNG::encode");
}

} // namespace Tavrel
