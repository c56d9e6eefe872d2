// Fixture files made in memory: BMP by its header layout, PNG and JPEG through the libraries.
#include "tests/graphics/image/ImageFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

#include <jpeglib.h>
#include <png.h>

#include "graphics/image/CImagePool.h"
#include "graphics/image/CImgBMP.h"
#include "graphics/image/CImgJPEG.h"
#include "graphics/image/CImgPNG.h"
#include "platform/framework/base/Memory.h"

namespace TavrelTest {

// Builds image files in memory for the codec tests and moves bytes to and from disk. BMP headers
// are filled in by byte offset, while PNG and JPEG samples go row by row through libpng and
// libjpeg into a byte vector. The result is handed straight to a codec, or written into a scratch
// folder and opened by its wide path. A Decoded owns the pixels a codec returned and gives them
// back through Memory::free, the counterpart the leak checks count on.
Decoded::~Decoded() { Tavrel::Memory::free(info.data); }

// Copies the four bytes instead of casting the pointer, so alignment does not matter. The first
// byte lands in bits 0..7 on a little-endian machine.
uint32_t Decoded::at(unsigned int x, unsigned int y) const
{
    uint32_t v;
    memcpy(&v, bytesAt(x, y), 4);
    return v;
}

const unsigned char* Decoded::bytesAt(unsigned int x, unsigned int y) const
{
    // With width 3, the pixel at 2, 1 starts at byte (1 * 3 + 2) * 4 = 20. There is no bounds
    // check: x and y must lie inside an image that was decoded.
    return info.data + (static_cast<size_t>(y) * info.width + x) * 4;
}

void createImagingSingletons()
{
    Tavrel::CImagePool::getInstance();
    Tavrel::CImgBMP::getInstance();
    Tavrel::CImgPNG::getInstance();
    Tavrel::CImgJPEG::getInstance();
}

namespace {

// BMP fields are stored low byte first: 5000, or 0x1388, becomes 0x88, 0x13. The vector must
// already reach past the field.
void put16(Bytes& b, size_t at, unsigned int v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

void put32(Bytes& b, size_t at, unsigned int v)
{
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

// libpng delivers the file in many pieces, so each is appended to the vector registered as the io
// pointer.
void pngWrite(png_structp png, png_bytep data, png_size_t n)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// There is nothing to flush, but with no function given libpng would fall back to its own, which
// treats the io pointer as a FILE.
void pngFlush(png_structp) {}

} // namespace

// Writes the fields as given, without checking that they agree, so tests can build inconsistent
// files. The 54 bytes are a file header of 14 and an info header of 40; the palette follows, then
// zeros up to offBits, then the rows.
Bytes makeBmp(int width, int height, unsigned int bitCount, unsigned int offBits, const Bytes& palette,
              const Bytes& storedRows)
{
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 10, offBits);
    put32(b, 14, 40);
    put32(b, 18, static_cast<unsigned int>(width));
    // The cast keeps the bits of a negative height: -2 is stored as 0xFFFFFFFE, which marks rows
    // stored top-down.
    put32(b, 22, static_cast<unsigned int>(height));
    put16(b, 26, 1);
    put16(b, 28, bitCount);
    b.insert(b.end(), palette.begin(), palette.end());
    if (b.size() < offBits) {
        b.resize(offBits, 0);
    }
    b.insert(b.end(), storedRows.begin(), storedRows.end());
    // The total size is known only now that the palette, the gap and the rows are in place.
    put32(b, 2, static_cast<unsigned int>(b.size()));
    return b;
}

Bytes makePng(unsigned int width, unsigned int height, int colourType, int bitDepth, const Bytes& samples)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here; the caller then gets an empty vector.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Bytes();
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, width, height, bitDepth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Asked of libpng because the row length depends on colour type and depth: 3 RGB pixels of 8
    // bits take 9 bytes. samples must hold height such rows without padding.
    size_t rowBytes = png_get_rowbytes(png, info);
    for (unsigned int y = 0; y < height; ++y) {
        png_write_row(png, samples.data() + y * rowBytes);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes makeJpeg(unsigned int width, unsigned int height, int components, const Bytes& samples)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error handler has to be set before the compressor is created, since creation itself can
    // report an error.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = NULL;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : (components == 3 ? JCS_RGB : JCS_CMYK);
    // The defaults depend on the input colour space, so that is set first; the quality comes
    // after, or the defaults would replace it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < height) {
        JSAMPROW row = const_cast<unsigned char*>(samples.data()) + cinfo.next_scanline * width * components;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // libjpeg allocated this buffer with malloc and leaves it to the caller, so it is copied and
    // then freed.
    Bytes out(mem, mem + size);
    free(mem);
    return out;
}

ScratchFolder::ScratchFolder()
{
    char pattern[] = "/tmp/tavrel_imaging_XXXXXX";
    char* made = mkdtemp(pattern);
    m_strPath = made != NULL ? made : "/tmp";
}

// rmdir takes only an empty folder, so the entries are unlinked first. This goes one level deep,
// which suits tests that put plain files in it.
ScratchFolder::~ScratchFolder()
{
    DIR* dir = opendir(m_strPath.c_str());
    if (dir != NULL) {
        while (dirent* entry = readdir(dir)) {
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) {
                unlink((m_strPath + "/" + entry->d_name).c_str());
            }
        }
        closedir(dir);
    }
    rmdir(m_strPath.c_str());
}

std::wstring ScratchFolder::wpath(const std::string& name) const
{
    // Widens byte by byte, which is right for ASCII names only.
    std::string p = path(name);
    return std::wstring(p.begin(), p.end());
}

bool writeFile(const std::string& path, const Bytes& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (f == NULL) {
        return false;
    }
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write; it
    // also reports data that could not be flushed.
    return fclose(f) == 0 && ok;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
Bytes readFile(const std::string& path)
{
    Bytes out;
    FILE* f = fopen(path.c_str(), "rb");
    if (f == NULL) {
        return out;
    }
    unsigned char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), f)) > 0) {
        out.insert(out.end(), buf, buf + n);
    }
    fclose(f);
    return out;
}

} // namespace TavrelTest
