// GPU buffers and render meshes: what the GPU byte count holds when GL runs out of memory, the
// vertex format check, which GL calls each part of a mesh draw makes, shapes uploaded once, and
// the dynamic mesh sending only the vertices and indices it does not hold.
#include "tests/glrender/engine/GLEngineFixture.h"

#include "glrender/CRenderMeshPool.h"
#include "glrender/CTexturePool.h"
#include "platform/framework/base/CLog.h"

using namespace Tavrel;
using namespace TavrelTest;

namespace {

// Exercises vertex buffers, index buffers and pooled meshes against a GL session, and judges them
// by side effects. The shared hooks() object counts GL calls and bytes sent and can make one
// chosen call fail a set number of times. Its counters run on, so a test reads one first and
// compares the difference afterwards. The mesh and texture pools are singletons as well, which is
// why tests clear them, or take a starting size, before they trust a total. The later tests follow
// meshes through caching, eviction and frame-to-frame reuse.
class BuffersTest : public GLEngineTest {};

// A cached texture that notes how many buffer allocations GL had been asked for when the pool
// let it go.
class WitnessTexture : public CCacheTexture {
public:
    explicit WitnessTexture(unsigned long long* seen) : m_pSeen(seen) {}
    // The destructor is the probe: it runs at the moment the pool drops its reference, so the
    // count written here dates the purge relative to the allocation attempts.
    ~WitnessTexture() override { *m_pSeen = gl::hooks().glCalls[PYROST_GL_BufferData]; }

private:
    // Borrowed, and written during destruction, so the variable behind it has to outlive the
    // texture's stay in the pool.
    unsigned long long* m_pSeen;
};

TEST_F(BuffersTest, OutOfMemoryOnABufferPurgesTheTexturePoolBeforeItsFirstRetry)
{
    session(8, 8);
    const struct {
        const char* name;
        bool index;
        GLenum error;
        unsigned int failures;
        // The first try plus its retries, which stop at five: 1 failure gives 2 calls, 3 failures
        // give 4, and 6 failures end at 6 with nothing stored.
        unsigned int allocations;  // glBufferData calls
        bool purged;
        // The first failure logs the purge warning instead, so only failed retries count here: 3
        // failures give 2 lines, 6 give 5.
        unsigned int errors;  // lines at error level
    } cases[] = {
        {"vertices, stored on the first retry", false, GL_OUT_OF_MEMORY, 1, 2, true, 0},
        {"vertices, never stored", false, GL_OUT_OF_MEMORY, 6, 6, true, 5},
        {"indices, stored on the third retry", true, GL_OUT_OF_MEMORY, 3, 4, true, 2},
        {"indices, never stored", true, GL_OUT_OF_MEMORY, 6, 6, true, 5},
        {"another error", false, GL_INVALID_VALUE, 1, 1, false, 0},
    };
    const unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
    const float vertices[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    for (const auto& c : cases) {
        unsigned long long seen = 0;
        CTexturePool::getInstance()->getSmallCache().addCacheObject(String(L"witness"), new WitnessTexture(&seen));
        // A value here would mean the pool had dropped the witness on insertion, and the purge
        // check below would prove nothing.
        ASSERT_EQ(seen, 0u) << c.name;
        // The running total before the attempts. If it is 10, a purge between the first try and
        // the first retry leaves 11 in seen; 12 would mean the purge came one retry too late.
        unsigned long long before = hooks().glCalls[PYROST_GL_BufferData];
        hooks().glFailCall = PYROST_GL_BufferData;
        hooks().glFailError = c.error;
        hooks().glFailTimes = c.failures;
        CLog::startCapture();
        {
            // Both buffers die at the end of this block, while the log is still captured and
            // before the pool is cleared.
            CVertexBuffer vertexBuffer;
            CIndexBuffer indexBuffer;
            if (c.index) {
                indexBuffer.addIndexData(indices, sizeof(indices), CCacheMesh::PRIMITIVE_TRIANGLES, 2);
            } else {
                vertexBuffer.addVertexData(vertices, sizeof(vertices), CCacheMesh::FORMAT_POSITION2);
            }
        }
        std::vector<CLog::tagEntry> lines = CLog::stopCapture();
        // The hooks outlive the case, so the failure setup and any error still pending are reset,
        // or they would leak into the next one.
        hooks().glFailCall = -1;
        hooks().glFailTimes = 0;
        hooks().glPendingError = 0;
        EXPECT_EQ(hooks().glCalls[PYROST_GL_BufferData] - before, c.allocations) << c.name;
        // Purged after the first try and before the first retry.
        EXPECT_EQ(seen, c.purged ? before + 1 : 0u) << c.name;
        unsigned int warnings = 0;
        unsigned int errors = 0;
        const wchar_t* error = c.index ? L"CIndexBuffer::ensureBufferSize: GLERROR Out of Memory glBufferData"
                                       : L"CVertexBuffer::ensureBufferSize: GLERROR Out of Memory glBufferData";
        for (const CLog::tagEntry& line : lines) {
            warnings += line.text == L"GLERROR Out of Memory, trying to free cached texture data." ? 1 : 0;
            errors += line.text == error ? 1 : 0;
        }
        EXPECT_EQ(warnings, c.purged ? 1u : 0u) << c.name;
        EXPECT_EQ(errors, c.errors) << c.name;
        // Where no purge happened the witness is still cached and points at seen, so it has to be
        // destroyed before this iteration's variable goes away.
        CTexturePool::getInstance()->clear();
    }
}

TEST_F(BuffersTest, AllocationThatFailsForGoodCountsNothingAndIsTriedAgain)
{
    session(8, 8);
    CRenderMeshPool* pool = CRenderMeshPool::getInstance();
    const float vertices[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    unsigned int before = pool->getGPUMemorySize();
    {
        // The block ends the buffer's life before the last check, which needs its bytes given
        // back.
        CVertexBuffer buffer;
        // The first try and its five retries fail.
        hooks().glFailCall = PYROST_GL_BufferData;
        hooks().glFailError = GL_OUT_OF_MEMORY;
        hooks().glFailTimes = 6;
        CLog::startCapture();
        buffer.addVertexData(vertices, sizeof(vertices), CCacheMesh::FORMAT_POSITION2 | CCacheMesh::FORMAT_TEXCOORD);
        CLog::stopCapture();
        hooks().glFailCall = -1;
        EXPECT_EQ(buffer.getAllocatedSize(), 0u);
        // Zero used bytes means the lost data leaves no gap: the next data starts at the beginning
        // of the buffer.
        EXPECT_EQ(buffer.getUsedSize(), 0u);
        EXPECT_EQ(pool->getGPUMemorySize(), before);
        // Read after the failed attempt, so the single copy expected below belongs to the second
        // add alone.
        unsigned long long copies = hooks().glCalls[PYROST_GL_BufferSubData];
        // The next data allocates again, and counts.
        buffer.addVertexData(vertices, sizeof(vertices), CCacheMesh::FORMAT_POSITION2 | CCacheMesh::FORMAT_TEXCOORD);
        EXPECT_EQ(buffer.getAllocatedSize(), sizeof(vertices));
        EXPECT_EQ(buffer.getUsedSize(), sizeof(vertices));
        // Eight floats make 32 bytes. Had the failed attempt been counted too, this would read
        // before + 64.
        EXPECT_EQ(pool->getGPUMemorySize(), before + sizeof(vertices));
        EXPECT_EQ(hooks().glCalls[PYROST_GL_BufferSubData] - copies, 1u);
    }
    EXPECT_EQ(pool->getGPUMemorySize(), before);
}

TEST_F(BuffersTest, VerticesOfAnotherFormatAreLoggedAndAddedUnderTheFirst)
{
    session(8, 8);
    CVertexBuffer buffer;
    const float vertices[12] = {0};
    // A vertex of this format is 3 + 2 = 5 floats; the normal in the next one makes it 8. Each add
    // below passes exactly one vertex.
    const unsigned int textured = CCacheMesh::FORMAT_POSITION3 | CCacheMesh::FORMAT_TEXCOORD;
    const unsigned int lit = textured | CCacheMesh::FORMAT_NORMAL;
    CLog::startCapture();
    buffer.addVertexData(vertices, 5 * sizeof(float), textured);
    buffer.addVertexData(vertices, 5 * sizeof(float), textured);
    std::vector<CLog::tagEntry> same = CLog::stopCapture();
    CLog::startCapture();
    buffer.addVertexData(vertices, 8 * sizeof(float), lit);
    std::vector<CLog::tagEntry> other = CLog::stopCapture();
    EXPECT_TRUE(same.empty());
    ASSERT_EQ(other.size(), 1u);
    // The mismatch is reported, not refused: the first format stays and the bytes are appended all
    // the same, 5 + 5 + 8 = 18 floats.
    EXPECT_EQ(other[0].text, std::wstring(L"CVertexBuffer::addVertexData: Vertex format is not consistent."));
    EXPECT_EQ(buffer.getFormat(), textured);
    EXPECT_EQ(buffer.getUsedSize(), 18 * sizeof(float));
}

TEST_F(BuffersTest, MeshPartsBindTheVerticesFirstAndReleaseThemAfterTheLast)
{
    session(8, 8);
    // One part per face: six index buffers over one vertex buffer of position, normal, texture.
    CCacheRenderMesh* cube = CRenderMeshPool::getInstance()->get3DSolidCube(1.0f, 1.0f, 1.0f, true, NULL);
    ASSERT_NE(cube, nullptr);
    // The table below relies on this count: part 0 is the first, part 5 the last, and index 6 is
    // out of range.
    ASSERT_EQ(cube->getIndexBufferCount(), 6u);
    struct tagCase {
        const char* name;
        unsigned int first, last;  // drawn: first to last - 1
        bool drawIt;
        // Position, normal and texture coordinate are three attributes. They are enabled with part
        // 0 and disabled after part 5, so drawing part 2 alone does neither, and a caller has to
        // walk the parts from first to last for a complete draw.
        unsigned int draws, enabled, disabled;
    };
    const tagCase cases[] = {
        {"all parts", 0, 6, true, 6, 3, 3},
        {"bound only", 0, 6, false, 0, 3, 3},
        {"middle part alone", 2, 3, true, 1, 0, 0},
        {"past the parts", 6, 7, true, 0, 0, 0},
    };
    for (const tagCase& c : cases) {
        unsigned long long draws = hooks().glCalls[PYROST_GL_DrawElements];
        unsigned long long enabled = hooks().glCalls[PYROST_GL_EnableVertexAttribArray];
        unsigned long long disabled = hooks().glCalls[PYROST_GL_DisableVertexAttribArray];
        unsigned long long binds = hooks().glCalls[PYROST_GL_BindBuffer];
        for (unsigned int i = c.first; i < c.last; ++i) {
            cube->draw(i, c.drawIt);
        }
        EXPECT_EQ(hooks().glCalls[PYROST_GL_DrawElements] - draws, c.draws) << c.name;
        EXPECT_EQ(hooks().glCalls[PYROST_GL_EnableVertexAttribArray] - enabled, c.enabled) << c.name;
        EXPECT_EQ(hooks().glCalls[PYROST_GL_DisableVertexAttribArray] - disabled, c.disabled) << c.name;
        // An index past the parts has to return before it touches GL state, so not even a buffer
        // bind is allowed.
        if (c.first >= 6) {
            EXPECT_EQ(hooks().glCalls[PYROST_GL_BindBuffer], binds) << c.name;
        }
    }
}

TEST_F(BuffersTest, OutlineShapesAreUploadedOncePerKey)
{
    session(8, 8);
    CRenderMeshPool* pool = CRenderMeshPool::getInstance();
    unsigned long long uploads = hooks().glCalls[PYROST_GL_BufferData];
    CCacheRenderMesh* rectangle = pool->getRectangleMesh(100, 50, true);
    ASSERT_NE(rectangle, nullptr);
    unsigned long long once = hooks().glCalls[PYROST_GL_BufferData];
    // One shape may need several buffers, so the test asks for some upload here and compares with
    // the exact total on the second request.
    EXPECT_GT(once, uploads);
    EXPECT_EQ(pool->getRectangleMesh(100, 50, true), rectangle);
    EXPECT_EQ(hooks().glCalls[PYROST_GL_BufferData], once);
    // The key joins shape, width, height and the last argument, so true ends in 1 and false in 0,
    // and the two variants stay separate entries.
    EXPECT_EQ(pool->getCache().getLevelOne().getValueByKey(String(L"Rect-100-50-1")).getRaw(), rectangle);
    EXPECT_NE(pool->getRectangleMesh(100, 50, false), rectangle);
    // An empty shape makes no mesh and caches nothing.
    unsigned int cached = pool->getCache().getLevelOne().getCount();
    EXPECT_EQ(pool->getRectangleMesh(0, 50, true), nullptr);
    EXPECT_EQ(pool->getCache().getLevelOne().getCount(), cached);
}

TEST_F(BuffersTest, AHeldShapeOutlivesItsEvictionAndNoShapeIsTheDynamicMesh)
{
    session(8, 8);
    CRenderMeshPool* pool = CRenderMeshPool::getInstance();
    for (unsigned int capacity : {1u, 0u}) {
        // Drops what the round before cached, so the rectangle is built anew under the new
        // capacity.
        pool->clear();
        pool->getCache().setCapacity(capacity);
        // The ObjectPtr keeps the mesh alive once the cache lets go of it; a raw pointer could
        // dangle after the line mesh is requested.
        ObjectPtr<CCacheRenderMesh> first = pool->getRectangleMesh(10, 6, false);
        ASSERT_NE(first.getRaw(), nullptr) << capacity;
        // Size and buffer name serve as a fingerprint of the rectangle's upload, compared again
        // after the dynamic mesh is refilled.
        unsigned int bytes = first->getVertexBuffer().getUsedSize();
        GLuint name = first->getVertexBuffer().getName();
        EXPECT_NE(name, 0u) << capacity;
        // A line evicts the rectangle (capacity 1) or is never cached (capacity 0).
        ObjectPtr<CCacheRenderMesh> second = pool->getLineMesh(0, 0, 5, 0, false);
        ASSERT_NE(second.getRaw(), nullptr) << capacity;
        EXPECT_EQ(pool->getCache().getLevelOne().getValueByKey(String(L"Rect-10-6-0")).getRaw(), nullptr) << capacity;
        EXPECT_NE(second.getRaw(), first.getRaw()) << capacity;
        // This mesh is overwritten by each fill, so a shape that shared it would lose its vertices
        // at the next quad.
        CCacheRenderMesh* dynamic = pool->getDynamicMesh();
        EXPECT_NE(first.getRaw(), dynamic) << capacity;
        EXPECT_NE(second.getRaw(), dynamic) << capacity;
        // The rectangle still holds its own upload, and a quad refill leaves it alone.
        ObjectPtr<CCacheMesh> quad(new CCacheMesh);
        quad->setVertexData(CCacheMesh::FORMAT_POSITION2, 4);
        quad->addIndexData(CCacheMesh::PRIMITIVE_TRIANGLES, {0, 1, 2, 0, 2, 3});
        dynamic->fillMeshData(quad.getRaw(), GL_DYNAMIC_DRAW);
        EXPECT_EQ(first->getVertexBuffer().getName(), name) << capacity;
        EXPECT_EQ(first->getVertexBuffer().getUsedSize(), bytes) << capacity;
        EXPECT_EQ(first->getIndexBufferCount(), 1u) << capacity;
    }
}

TEST_F(BuffersTest, DynamicMeshSendsOnlyWhatNoPlaceOfTheFrameBeforeHolds)
{
    // Each box is one quad object: a red rectangle (a fill of 4 positions, 8 floats) or the blue
    // picture (4 positions and texture coordinates, 16 floats; pictures next to each other merge
    // into one material).
    ASSERT_TRUE(writeSolidPicture(picture("p.png"), 4, 4, 0xFF0000FF));
    const unsigned long long rectangle = 8 * sizeof(float);
    const uint32_t red = 0xFFFF0000u;
    const uint32_t blue = 0xFF0000FFu;
    struct tagBox {
        char kind;  // 'R' a 6 x 6 rectangle, 'P' the 4 x 4 picture
        int x, y;
    };
    struct tagFrame {
        const char* name;
        std::vector<tagBox> boxes;
        // Expected difference in vertex bytes. A rectangle whose vertices the frame before does
        // not hold costs 8 floats, 32 bytes; one that is held costs nothing, even if its position
        // in the list changed.
        long long vertices;  // bytes sent, -1: some
        bool indices;        // an index list sent
        // Adjacent pictures share one draw while each rectangle has its own, so a frame ending in
        // five pictures gives 5 and one ending in a rectangle gives 1.
        unsigned int lastQuads;  // quads of the frame's last draw
    };
    const std::vector<tagBox> three = {{'R', 2, 2}, {'R', 12, 2}, {'R', 22, 2}};
    // The rows are a sequence, not independent cases: each is measured against what the row before
    // left in the mesh. Two pictures after five cost 2 * 64 = 128 bytes because the merged object
    // differs, but no indices, since a list for five quads already covers two.
    const tagFrame frames[] = {
        {"first", three, -1, true, 1},
        {"the same again", three, 0, false, 1},
        {"the middle one left out", {{'R', 2, 2}, {'R', 22, 2}}, 0, false, 1},
        {"it is back", three, long(rectangle), false, 1},
        {"it moved", {{'R', 2, 2}, {'R', 12, 9}, {'R', 22, 2}}, long(rectangle), false, 1},
        {"one more between", {{'R', 2, 2}, {'R', 32, 2}, {'R', 12, 9}, {'R', 22, 2}}, long(rectangle), false, 1},
        {"the same again, four", {{'R', 2, 2}, {'R', 32, 2}, {'R', 12, 9}, {'R', 22, 2}}, 0, false, 1},
        {"five pictures in one draw", {{'R', 2, 2}, {'P', 2, 20}, {'P', 8, 20}, {'P', 14, 20}, {'P', 20, 20}, {'P', 26, 20}}, -1, true, 5},
        {"two of them", {{'R', 2, 2}, {'P', 2, 20}, {'P', 8, 20}}, 2 * 16 * sizeof(float), false, 2},
        {"the same again, two", {{'R', 2, 2}, {'P', 2, 20}, {'P', 8, 20}}, 0, false, 2},
    };
    // One session serves the whole table, because the reuse under test lives in the mesh that
    // carries over between frames.
    IRenderSession* s = session(48, 32);
    for (const tagFrame& f : frames) {
        SCOPED_TRACE(f.name);
        // The tree is rebuilt for each frame, so reuse has to come from equal vertices and not
        // from the same render objects.
        CRenderGroup* root = group(0, 0, 48, 32);
        for (const tagBox& box : f.boxes) {
            if (box.kind == 'R') {
                group(box.x, box.y, 6, 6, root)->setBackgroundColor(red);
            } else {
                image(root, box.x, box.y, 4, 4, picture("p.png"), CRenderImage::LAYOUT_NATURAL);
            }
        }
        unsigned long long vertices = hooks().vertexBytes;
        unsigned long long indices = hooks().indexBytes;
        RgbaImage out = frame(s, root);
        if (f.vertices >= 0) {
            EXPECT_EQ(hooks().vertexBytes - vertices, static_cast<unsigned long long>(f.vertices));
        } else {
            EXPECT_GT(hooks().vertexBytes, vertices);
        }
        EXPECT_EQ(hooks().indexBytes > indices, f.indices);
        // A draw takes its own quads' indices, not all those held.
        EXPECT_EQ(CRenderMeshPool::getInstance()->getDynamicMesh()->getDrawCount(0), 6 * f.lastQuads);
        // Every pixel is right: each box where it is, nothing anywhere else.
        unsigned int wrong = 0;
        std::string first;
        for (unsigned int y = 0; y < 32; ++y) {
            for (unsigned int x = 0; x < 48; ++x) {
                // Zero is the untouched background. The boxes of a frame do not overlap, so their
                // order does not matter to the expected colour.
                uint32_t want = 0;
                for (const tagBox& box : f.boxes) {
                    int side = box.kind == 'R' ? 6 : 4;
                    if (int(x) >= box.x && int(x) < box.x + side && int(y) >= box.y && int(y) < box.y + side) {
                        want = box.kind == 'R' ? red : blue;
                    }
                }
                // The increment runs for each wrong pixel, but the body runs just for the first,
                // whose position goes into the failure message.
                if (argb(out, x, y) != want && wrong++ == 0) {
                    first = std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
        EXPECT_EQ(wrong, 0u) << "first at " << first;
    }
}

} // namespace
