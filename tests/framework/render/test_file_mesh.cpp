// The file-mesh reader and the 3D and effect shapes of CMeshPool: a well-formed file read back,
// truncated, oversized and malformed files refused, and the shapes' parts, winding and grids.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/framework/resource/CMeshPool.h"
#include "tests/support/LeakCheck.h"

using namespace Tavrel;

namespace {

void put(std::vector<uint8_t>& out, uint32_t value)
{
    // Least significant byte first, whatever the machine's own order: 0x12345678 goes out as 78 56
    // 34 12.
    for (int i = 0; i < 4; ++i) {
        out.push_back(uint8_t(value >> (8 * i)));
    }
}

void putFloat(std::vector<uint8_t>& out, float value)
{
    uint32_t bits;
    // Takes the bits of the float as they are; 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
    std::memcpy(&bits, &value, 4);
    put(out, bits);
}

// A quad of POSITION3 | TEXCOORD in two parts: triangles and its outline as lines.
std::vector<uint8_t> quadFile()
{
    // The header takes 20 bytes, the four vertices of five floats 80, the triangle part 32 and the
    // line part 16: 148 bytes in all. The edits of the refusal test lean on these offsets, so a
    // change here moves them.
    std::vector<uint8_t> out = {'T', 'V', 'M', 'S'};
    put(out, 1);
    put(out, CCacheMesh::FORMAT_POSITION3 | CCacheMesh::FORMAT_TEXCOORD);
    put(out, 4);
    put(out, 2);
    // x, y, z, then the two texture coordinates. Only vertex 2 leaves the plane z = 0, which gives
    // the box its minimum of -1.
    const float v[4][5] = {{0, 0, 0, 0, 0}, {2, 0, 0, 1, 0}, {2, 1, -1, 1, 1}, {0, 1, 0, 0, 1}};
    for (const auto& vertex : v) {
        for (float f : vertex) {
            putFloat(out, f);
        }
    }
    put(out, CCacheMesh::PRIMITIVE_TRIANGLES);
    put(out, 6);
    for (uint32_t i : {0, 1, 2, 0, 2, 3}) {
        put(out, i);
    }
    put(out, CCacheMesh::PRIMITIVE_LINES);
    put(out, 2);
    put(out, 0);
    put(out, 3);
    return out;
}

CCacheMesh* parse(const std::vector<uint8_t>& bytes)
{
    return CMeshPool::parseFileMesh(bytes.data(), bytes.size());
}

} // namespace

TEST(FileMesh, WellFormedFileIsReadWithItsPartsAndBox)
{
    TavrelTest::MemoryScope scope;
    std::vector<uint8_t> bytes = quadFile();
    char path[] = "/tmp/tavrel-mesh-XXXXXX";
    // mkstemp() writes the real name into path, so path has to be a writable array.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    FILE* file = fdopen(fd, "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    // Closing writes out the buffer and closes fd as well; the loader could read an incomplete
    // file otherwise.
    std::fclose(file);
    {
        ObjectPtr<CCacheMesh> mesh(CMeshPool::loadFileMesh(String::convertFromMBCS(path)));
        ASSERT_NE(mesh.getRaw(), nullptr);
        EXPECT_EQ(mesh->getVertexCount(), 4u);
        ASSERT_EQ(mesh->getIndexDataCount(), 2u);
        EXPECT_EQ(mesh->getIndexData(0)->type, CCacheMesh::PRIMITIVE_TRIANGLES);
        EXPECT_EQ(mesh->getIndexData(0)->getCount(), 6u);
        EXPECT_EQ(mesh->getIndexData(1)->type, CCacheMesh::PRIMITIVE_LINES);
        // Vertex 2, third of its five floats: its z.
        EXPECT_FLOAT_EQ(mesh->getVertexData()[2 * 5 + 2], -1.0f);
        EXPECT_FLOAT_EQ(mesh->getMaximum().x, 2.0f);
        EXPECT_FLOAT_EQ(mesh->getMinimum().z, -1.0f);
    }
    // Kept by name once read.
    CMeshPool* pool = CMeshPool::getInstance();
    CCacheMesh* held = pool->getFileMesh(String::convertFromMBCS(path));
    EXPECT_NE(held, nullptr);
    EXPECT_EQ(pool->getFileMesh(String::convertFromMBCS(path)), held);
    std::remove(path);
    // loadFileMesh() does not fall back on the mesh the pool holds under that name, so it fails
    // once the file is gone.
    EXPECT_EQ(CMeshPool::loadFileMesh(String::convertFromMBCS(path)), nullptr);
    // The pool goes before scope ends, since the mesh it holds was made inside the scope.
    CMeshPool::deleteInstance();
}

TEST(FileMesh, TruncatedOversizedAndMalformedFilesAreRefused)
{
    TavrelTest::MemoryScope scope;
    const std::vector<uint8_t> good = quadFile();
    // The untouched bytes must parse, or the refusals below would prove nothing.
    ObjectPtr<CCacheMesh> ok(parse(good));
    ASSERT_NE(ok.getRaw(), nullptr);
    // Every truncation is refused, and so is a byte more.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + long(n));
        EXPECT_EQ(parse(cut), nullptr) << n << " bytes";
    }
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_EQ(parse(longer), nullptr);

    struct tagEdit {
        const char* name;
        size_t offset;
        // Replaces the whole 32-bit word at offset and leaves the rest. A vertex count of 5 would
        // need 100 bytes and eat the first 20 of the parts. The index count 0xFFFFFFFF is a
        // multiple of 3, so the rule on threes does not catch it and the size must; times 4 it
        // would wrap in 32 bits.
        uint32_t value;
    };
    // Offsets: 4 version, 8 format, 12 vertex count, 16 part count, 20 vertices (80 bytes),
    // 100 first part's primitive, 104 its count, 108 its indices.
    const tagEdit edits[] = {
        {"version 2", 4, 2},
        {"no 3D position", 8, CCacheMesh::FORMAT_POSITION2 | CCacheMesh::FORMAT_TEXCOORD},
        {"unknown format bit", 8, 0x100 | CCacheMesh::FORMAT_POSITION3},
        {"vertex count past the data", 12, 5},
        {"huge vertex count", 12, 0xFFFFFFFFu},
        {"no part", 16, 0},
        {"huge part count", 16, 0x7FFFFFFFu},
        {"not a number", 20, 0x7FC00000u},
        {"unknown primitive", 100, 9},
        {"triangles not in threes", 104, 5},
        {"huge index count", 104, 0xFFFFFFFFu},
        {"index past the vertices", 108, 4},
    };
    for (const tagEdit& e : edits) {
        std::vector<uint8_t> bad = good;
        for (int i = 0; i < 4; ++i) {
            bad[e.offset + size_t(i)] = uint8_t(e.value >> (8 * i));
        }
        EXPECT_EQ(parse(bad), nullptr) << e.name;
    }
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    EXPECT_EQ(parse(magic), nullptr);
    // Sizes past the limit are refused before anything is read.
    EXPECT_EQ(CMeshPool::parseFileMesh(good.data(), CMeshPool::MAX_FILE_MESH_BYTES + 1), nullptr);
}

TEST(MeshShapes, CubePartsGridsAndArcFollowTheirParameters)
{
    TavrelTest::MemoryScope scope;
    CMeshPool* pool = CMeshPool::getInstance();
    ObjectPtr<CCacheMesh> one(pool->get3DSolidCube(2.0f, 2.0f, 2.0f, false));
    ObjectPtr<CCacheMesh> six(pool->get3DSolidCube(2.0f, 2.0f, 2.0f, true));
    ASSERT_NE(one.getRaw(), nullptr);
    ASSERT_NE(six.getRaw(), nullptr);
    EXPECT_EQ(one->getIndexDataCount(), 1u);
    EXPECT_EQ(six->getIndexDataCount(), 6u);
    EXPECT_FLOAT_EQ(one->getMaximum().y, 1.0f);
    // Front faces counter-clockwise seen from outside: (b - a) x (c - a) points along the normal.
    const float* v = one->getVertexData();
    const CCacheMesh::tagIndexData* part = one->getIndexData(0);
    for (unsigned int t = 0; t < part->getCount(); t += 3) {
        // Eight floats to a vertex, with the position in 0 to 2 and the normal in 3 to 5.
        const float* a = v + part->indices16[t] * 8;
        const float* b = v + part->indices16[t + 1] * 8;
        const float* c = v + part->indices16[t + 2] * 8;
        C3DVector3 n = (C3DVector3(b[0], b[1], b[2]) - C3DVector3(a[0], a[1], a[2]))
                           .cross(C3DVector3(c[0], c[1], c[2]) - C3DVector3(a[0], a[1], a[2]));
        EXPECT_GT(n.dot(C3DVector3(a[3], a[4], a[5])), 0.0f) << "triangle " << t / 3;
        // The cube is centred on the origin, so a corner and its outward normal point the same
        // way: (1, 1, 1) with (0, 1, 0) gives 1.
        EXPECT_GT(C3DVector3(a[0], a[1], a[2]).dot(C3DVector3(a[3], a[4], a[5])), 0.0f) << "normal outwards";
    }
    EXPECT_EQ(pool->get3DSolidCube(0.0f, 1.0f, 1.0f, false), nullptr);
    EXPECT_EQ(pool->get3DSolidSphere(2, 1.0f, false), nullptr);

    ObjectPtr<CCacheMesh> grid(pool->getWaterRippleMesh(80, 48, 48, 80));
    ASSERT_NE(grid.getRaw(), nullptr);
    EXPECT_EQ(grid->getVertexCount(), 48u * 80u);
    // A single point along one side spans no cell, so that grid is refused.
    EXPECT_EQ(pool->getWaterRippleMesh(80, 48, 1, 80), nullptr);

    ObjectPtr<CCacheMesh> arc(pool->getArcProgressbarMesh(0, 0, 10, 2, 0.0f, 90.0f, 0, 100, true, 20, 20));
    ASSERT_NE(arc.getRaw(), nullptr);
    // z runs over the value scale from the start to the end.
    unsigned int count = arc->getVertexCount();
    EXPECT_FLOAT_EQ(arc->getVertexData()[2], 0.0f);
    EXPECT_FLOAT_EQ(arc->getVertexData()[(count - 1) * 5 + 2], 100.0f);
    // Start and end value are the same, so z would have no scale to run over.
    EXPECT_EQ(pool->getArcProgressbarMesh(0, 0, 10, 2, 0.0f, 90.0f, 5, 5, true, 20, 20), nullptr);
    // The ObjectPtr objects still hold their meshes here; they were declared after scope and so
    // let go before it ends.
    CMeshPool::deleteInstance();
}
