// CImgJPEG: libjpeg reading and writing with an error manager that jumps back, so a broken file or
// a full disk gives an empty result or false instead of ending the process.
#include "graphics/image/CImgJPEG.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "graphics/image/image_internal.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CFile.h"

namespace Tavrel {

// Decodes JPEG data from memory or a file into four-byte pixels, and compresses such pixels into
// an open CFile. Each direction keeps its working state in a zeroed heap context, and libjpeg
// errors return through errorExit to the setjmp at the top of readImage or writeImage. These two
// only report success; their callers decode and writeJpeg set up the error manager beforehand and
// release the library object and the buffers afterwards, on success and failure alike. Output
// bytes leave through the three FileDestination callbacks.
CImgJPEG* CImgJPEG::s_pInstance = NULL;

namespace {

// pub must stay the first member: libjpeg only knows a pointer to it, and errorExit casts that
// pointer back to the whole structure.
struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

// Takes the place of libjpeg's default output, which prints to stderr, and sends the text to the
// log.
void outputMessage(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    CLog::warning2(L"RenderEngine", L"CImgJPEG: %hs", text);
}

// Prints the library's message and jumps back to the caller's set-up.
void errorExit(j_common_ptr cinfo)
{
    (*cinfo->err->output_message)(cinfo);
    ErrorManager* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    // libjpeg requires that error_exit does not return to it; the jump makes the active setjmp
    // return 1.
    longjmp(manager->jump, 1);
}

// Lives on the heap because local variables changed after setjmp have no reliable value after the
// jump, while this memory does.
struct ReadContext {
    jpeg_decompress_struct cinfo;
    ErrorManager error;
    FILE* file;
    // Belongs to the context until decoding has finished, then moves to result.
    unsigned char* pixels;
    unsigned char* row;
    CImageParser::tagImageInfo result;
};

// False after a libjpeg error. Everything to release is in ctx, and no object with a destructor
// lives across the jump.
bool readImage(ReadContext* ctx, const unsigned char* data, unsigned int len)
{
    if (setjmp(ctx->error.jump)) {
        return false;
    }
    // Comes after setjmp because creating the object can already raise an error.
    jpeg_create_decompress(&ctx->cinfo);
    if (data != NULL) {
        jpeg_mem_src(&ctx->cinfo, data, len);
    } else {
        jpeg_stdio_src(&ctx->cinfo, ctx->file);
    }
    jpeg_read_header(&ctx->cinfo, TRUE);
    // Only gray and colour images are converted; four-component images (CMYK) are refused.
    if (ctx->cinfo.num_components != 1 && ctx->cinfo.num_components != 3) {
        // A refusal is not a library error: result is still the empty image, and the caller cleans
        // up in the same way.
        return true;
    }
    // Asked before jpeg_start_decompress and the pixel allocation, the steps that cost memory in
    // proportion to the image.
    if (!ImageInternal::sizeAllowed(ctx->cinfo.image_width, ctx->cinfo.image_height)) {
        CLog::warning2(L"RenderEngine", L"CImgJPEG::decode: image too large");
        return true;
    }
    // The output colour space has to be chosen after the header is read, which sets a default, and
    // before decompression starts.
    bool rgba = ImageInternal::outputFormat() == Dralk::DIB_FORMAT_RGBA;
#ifdef JCS_EXTENSIONS
    // libjpeg-turbo writes R, G, B (or B, G, R) and an alpha of 255 straight into the block.
    ctx->cinfo.out_color_space = rgba ? JCS_EXT_RGBA : JCS_EXT_BGRA;
#endif
    jpeg_start_decompress(&ctx->cinfo);
    size_t width = ctx->cinfo.output_width;
    size_t height = ctx->cinfo.output_height;
    // 4 when the extended colour spaces are in use, otherwise 1 for gray or 3 for colour.
    int components = ctx->cinfo.output_components;
    if (width * height == 0 || (components != 1 && components != 3 && components != 4)) {
        return true;
    }
    ctx->pixels = static_cast<unsigned char*>(Memory::malloc(width * height * 4));
    if (ctx->pixels == NULL) {
        return true;
    }
    if (components == 4) {
        JSAMPROW rows[8];
        while (ctx->cinfo.output_scanline < ctx->cinfo.output_height) {
            JDIMENSION first = ctx->cinfo.output_scanline;
            // Offers up to 8 rows at a time; 20 rows need at least three calls, the last for 4.
            // The library may deliver fewer than offered, so each pass starts again from
            // output_scanline.
            JDIMENSION n = std::min<JDIMENSION>(8, ctx->cinfo.output_height - first);
            for (JDIMENSION i = 0; i < n; ++i) {
                rows[i] = ctx->pixels + (first + i) * width * 4;
            }
            // No rows means no progress, and going on would loop without end.
            if (jpeg_read_scanlines(&ctx->cinfo, rows, n) == 0) {
                return false;
            }
        }
    } else {
        ctx->row = static_cast<unsigned char*>(Memory::malloc(width * static_cast<size_t>(components)));
        if (ctx->row == NULL) {
            return true;
        }
        while (ctx->cinfo.output_scanline < ctx->cinfo.output_height) {
            // Taken before the read, because jpeg_read_scanlines advances output_scanline.
            size_t y = ctx->cinfo.output_scanline;
            JSAMPROW rows[1] = {ctx->row};
            if (jpeg_read_scanlines(&ctx->cinfo, rows, 1) != 1) {
                return false;
            }
            unsigned char* out = ctx->pixels + y * width * 4;
            if (components == 1) {
                for (size_t x = 0; x < width; ++x, out += 4) {
                    // The three colour bytes are equal, so the channel order does not matter for
                    // gray.
                    out[0] = out[1] = out[2] = ctx->row[x];
                    out[3] = 255;
                }
            } else {
                ImageInternal::expandRow24(out, ctx->row, static_cast<unsigned int>(width), true, rgba);
            }
        }
    }
    // This call can still raise an error, so result is filled only after it; until then decode
    // frees the pixels.
    jpeg_finish_decompress(&ctx->cinfo);
    ctx->result.width = static_cast<unsigned int>(width);
    ctx->result.height = static_cast<unsigned int>(height);
    ctx->result.format = ImageInternal::outputFormat();
    ctx->result.data = ctx->pixels;
    // Ownership has moved to result; without this, decode would free the block it is about to
    // return.
    ctx->pixels = NULL;
    return true;
}

// libjpeg's output into an open CFile through a buffer of its own; a failed write is the
// library's write error, so it jumps back like any other.
struct FileDestination {
    // First member for the same reason as in ErrorManager: the callbacks cast cinfo->dest back to
    // FileDestination.
    jpeg_destination_mgr pub;
    CFile* file;
    JOCTET buffer[16384];
};

void initDestination(j_compress_ptr cinfo)
{
    FileDestination* dest = reinterpret_cast<FileDestination*>(cinfo->dest);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = sizeof(dest->buffer);
}

boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
    FileDestination* dest = reinterpret_cast<FileDestination*>(cinfo->dest);
    // libjpeg calls this when the buffer is full and expects the whole of it to be written,
    // whatever free_in_buffer says at that moment.
    if (!dest->file->writeData(dest->buffer, sizeof(dest->buffer))) {
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = sizeof(dest->buffer);
    return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
    FileDestination* dest = reinterpret_cast<FileDestination*>(cinfo->dest);
    // The last buffer is usually only partly filled: with 16000 bytes free, 384 are left to write.
    size_t left = sizeof(dest->buffer) - dest->pub.free_in_buffer;
    if (left > 0 && !dest->file->writeData(dest->buffer, static_cast<unsigned int>(left))) {
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
}

struct WriteContext {
    jpeg_compress_struct cinfo;
    ErrorManager error;
    FileDestination destination;
    unsigned char* row;
};

bool writeImage(WriteContext* ctx, const CImageParser::tagImageInfo& image)
{
    if (setjmp(ctx->error.jump)) {
        return false;
    }
    jpeg_create_compress(&ctx->cinfo);
    ctx->destination.pub.init_destination = initDestination;
    ctx->destination.pub.empty_output_buffer = emptyOutputBuffer;
    ctx->destination.pub.term_destination = termDestination;
    // Set after jpeg_create_compress, which clears the structure, and before jpeg_start_compress,
    // which calls initDestination.
    ctx->cinfo.dest = &ctx->destination.pub;
    ctx->cinfo.image_width = image.width;
    ctx->cinfo.image_height = image.height;
    ctx->cinfo.input_components = 3;
    ctx->cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, and resets the quality, so jpeg_set_quality has to
    // follow it.
    jpeg_set_defaults(&ctx->cinfo);
    jpeg_set_quality(&ctx->cinfo, 80, TRUE);
    jpeg_start_compress(&ctx->cinfo, TRUE);
    bool rgba = image.format == Dralk::DIB_FORMAT_RGBA;
    size_t width = image.width;
    while (ctx->cinfo.next_scanline < ctx->cinfo.image_height) {
        const unsigned char* src = image.data + static_cast<size_t>(ctx->cinfo.next_scanline) * width * 4;
        for (size_t x = 0; x < width; ++x, src += 4) {
            // Packs four-byte pixels to red, green, blue for the encoder; alpha is dropped, as
            // JPEG has no place for it.
            ctx->row[x * 3] = rgba ? src[0] : src[2];
            ctx->row[x * 3 + 1] = src[1];
            ctx->row[x * 3 + 2] = rgba ? src[2] : src[0];
        }
        JSAMPROW rows[1] = {ctx->row};
        jpeg_write_scanlines(&ctx->cinfo, rows, 1);
    }
    // Writes the rest through termDestination, so a full disk may show up only here, and then as a
    // jump.
    jpeg_finish_compress(&ctx->cinfo);
    return true;
}

} // namespace

CImgJPEG* CImgJPEG::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CImgJPEG;
    }
    return s_pInstance;
}

void CImgJPEG::deleteInstance()
{
    delete s_pInstance;
    s_pInstance = NULL;
}

CImageParser::tagImageInfo CImgJPEG::decode(const String& name, const unsigned char* data, unsigned int len)
{
    ReadContext* ctx = static_cast<ReadContext*>(Memory::malloc(sizeof(ReadContext)));
    CImageParser::tagImageInfo empty = CImageParser::emptyImage();
    if (ctx == NULL) {
        return empty;
    }
    // Zeroed so that the cleanup below can tell from file, pixels and row what was really
    // acquired.
    memset(static_cast<void*>(ctx), 0, sizeof(ReadContext));
    ctx->result = empty;
    if (data == NULL) {
        char path[CImageParser::MAX_PATH_BYTES];
        if (ImageInternal::toNativePath(name, path, L"CImgJPEG::decode")) {
            ctx->file = fopen(path, "rb");
        }
    }
    // Memory input needs at least one byte, file input an opened file; otherwise the library is
    // not touched and the empty result stands.
    if (data != NULL ? len > 0 : ctx->file != NULL) {
        // Must be in place before readImage, since jpeg_create_decompress already reports through
        // it.
        ctx->cinfo.err = jpeg_std_error(&ctx->error.pub);
        ctx->error.pub.error_exit = errorExit;
        ctx->error.pub.output_message = outputMessage;
        if (!readImage(ctx, data, len)) {
            ctx->result = empty;
        }
        jpeg_destroy_decompress(&ctx->cinfo);
    }
    if (ctx->file != NULL) {
        fclose(ctx->file);
    }
    // Copied out before the context that holds it is freed.
    CImageParser::tagImageInfo result = ctx->result;
    Memory::free(ctx->pixels);
    Memory::free(ctx->row);
    Memory::free(ctx);
    return result;
}

namespace {

bool writeJpeg(CFile& file, const CImageParser::tagImageInfo& image)
{
    WriteContext* ctx = static_cast<WriteContext*>(Memory::malloc(sizeof(WriteContext)));
    // Allocated outside writeImage, so that a jump out of the compression cannot lose it.
    unsigned char* row = static_cast<unsigned char*>(Memory::malloc(static_cast<size_t>(image.width) * 3));
    bool ok = false;
    if (ctx != NULL && row != NULL) {
        memset(static_cast<void*>(ctx), 0, sizeof(WriteContext));
        ctx->destination.file = &file;
        ctx->row = row;
        ctx->cinfo.err = jpeg_std_error(&ctx->error.pub);
        ctx->error.pub.error_exit = errorExit;
        ctx->error.pub.output_message = outputMessage;
        ok = writeImage(ctx, image);
        jpeg_destroy_compress(&ctx->cinfo);
    }
    Memory::free(row);
    Memory::free(ctx);
    return ok;
}

} // namespace

bool CImgJPEG::encode(const CImageParser::tagImageInfo& image, const String& name)
{
    // JPEG_MAX_DIMENSION is libjpeg's own limit for a side; larger images are turned down before a
    // file is involved.
    if (image.data == NULL || image.width == 0 || image.height == 0 || image.format == Dralk::DIB_FORMAT_GRAY_ALPHA ||
        image.width > JPEG_MAX_DIMENSION || image.height > JPEG_MAX_DIMENSION) {
        return false;
    }
    return ImageInternal::writeImageFile(name, image, &writeJpeg, L"CImgJPEG::encode");
}

} // namespace Tavrel
