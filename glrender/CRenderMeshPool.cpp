// CBuffer, CIndexBuffer, CVertexBuffer, CCacheRenderMesh and CRenderMeshPool.
#include "glrender/CRenderMeshPool.h"

#include <algorithm>
#include <cstring>

#include "glrender/CTexturePool.h"
#include "glrender/GLCalls.h"
#include "glrender/PyrostGlobals.h"
#include "platform/framework/base/CLog.h"
#include "platform/framework/config/CConfigParser.h"
#include "platform/framework/resource/CMeshPool.h"

namespace Tavrel {

namespace {
const wchar_t* const TAG = L"RenderEngine";
const unsigned int kOutOfMemoryRetries = 5;
// Spans of the frame before tried for a mesh's vertices: draws left out since are passed over.
const unsigned int kLookAhead = 16;
// Spans one frame keeps: past them a new frame starts, also without a rewind.
const unsigned int kMaxSpans = 1024;

// Compares bytes, not values: 0.0 and -0.0 count as different, a NaN equals the same NaN. The
// worst result is an upload that was not needed. A count of 0 is equal without looking at the
// pointers.
bool sameFloats(const float* a, const float* b, unsigned int count)
{
    return count == 0 || std::memcmp(a, b, count * sizeof(float)) == 0;
}

// The first count indices of held are those of data.
bool startsWith(const CCacheMesh::tagIndexData& held, const CCacheMesh::tagIndexData& data)
{
    // A longer held list is enough, as the draw count limits how much of it is drawn: 600 held
    // indices serve a mesh whose 60 are the same as the first 60. Primitive type and index width
    // must match, because the buffer keeps them from its last upload.
    if (held.type != data.type || held.is16Bit() != data.is16Bit() || held.getCount() < data.getCount()) {
        return false;
    }
    if (data.getCount() == 0) {
        return true;
    }
    return data.is16Bit() ? std::memcmp(&held.indices16[0], &data.indices16[0], data.indices16.size() * 2) == 0
                          : std::memcmp(&held.indices32[0], &data.indices32[0], data.indices32.size() * 4) == 0;
}
} // namespace

// --- CBuffer ---

CBuffer::~CBuffer()
{
    if (m_uiName == 0) {
        return;
    }
    if (changeRenderContext()) {
        CRenderMeshPool::getInstance()->onBufferDelete(this);
        gl::BindBuffer(m_eTarget, 0);
        gl::DeleteBuffers(1, &m_uiName);
        resetRenderContext();
    } else {
        CRenderMeshPool::getInstance()->onBufferDelete(this);
    }
    m_uiName = 0;
}

bool CBuffer::ensureBufferSize(unsigned int bytes)
{
    // The size alone does not prove a buffer: with 0 bytes asked for and none allocated the first
    // test passes, and the name must decide. A buffer that is large enough is kept as it is, with
    // its content.
    if (m_uiAllocated >= bytes && m_uiName != 0) {
        return true;
    }
    CRenderMeshPool* pool = CRenderMeshPool::getInstance();
    if (m_uiName != 0) {
        // Before m_uiAllocated changes, since the pool subtracts the size it reads from the
        // buffer.
        pool->onBufferDelete(this);
        gl::BindBuffer(m_eTarget, 0);
        gl::DeleteBuffers(1, &m_uiName);
        m_uiName = 0;
    }
    m_uiAllocated = bytes;
    gl::GenBuffers(1, &m_uiName);
    gl::BindBuffer(m_eTarget, m_uiName);
    // NULL reserves the room and uploads nothing. The data follows through glBufferSubData, and a
    // buffer made anew here starts without its former content.
    gl::BufferData(m_eTarget, bytes, NULL, m_eUsage);
    bool allocated = true;
    if (gl::GetError() == GL_OUT_OF_MEMORY) {
        CLog::warning2(TAG, L"GLERROR Out of Memory, trying to free cached texture data.");
        // Cached textures are given up to free memory, then the same allocation is tried up to
        // five times.
        CTexturePool::getInstance()->clear();
        allocated = false;
        for (unsigned int i = 0; i < kOutOfMemoryRetries && !allocated; ++i) {
            gl::BufferData(m_eTarget, bytes, NULL, m_eUsage);
            GLenum error = gl::GetError();
            allocated = error == GL_NO_ERROR;
            if (error == GL_OUT_OF_MEMORY) {
                CLog::error2(TAG, L"%ls", outOfMemoryText());
            }
        }
    }
    if (!allocated) {
        // Nothing was allocated: nothing counted, and the next data tries again.
        m_uiAllocated = 0;
        return false;
    }
    pool->onBufferCreate(this);
    return true;
}

// Appends behind what is used: with 40 bytes used and 24 added, 64 must fit, the write starts at
// 40 and 64 are used afterwards. If the room cannot be had, the used size stays, and
// streamMeshData can tell from it that the upload failed.
void CBuffer::addData(const void* data, unsigned int bytes)
{
    if (!ensureBufferSize(m_uiUsed + bytes)) {
        return;
    }
    gl::BindBuffer(m_eTarget, m_uiName);
    if (bytes > 0 && data != NULL) {
        gl::BufferSubData(m_eTarget, m_uiUsed, bytes, data);
    }
    m_uiUsed += bytes;
}

void CBuffer::writeData(unsigned int offset, const void* data, unsigned int bytes)
{
    // Subtracting avoids the overflow that offset + bytes could have; the test before it makes
    // sure that the difference is not negative. With 100 allocated, offset 80 and 30 bytes are
    // refused, since 30 is more than 20.
    if (m_uiName == 0 || data == NULL || bytes == 0 || offset > m_uiAllocated || bytes > m_uiAllocated - offset) {
        return;
    }
    gl::BindBuffer(m_eTarget, m_uiName);
    gl::BufferSubData(m_eTarget, offset, bytes, data);
    m_uiUsed = std::max(m_uiUsed, offset + bytes);
}

// --- CIndexBuffer ---

const wchar_t* CIndexBuffer::outOfMemoryText() const
{
    return L"CIndexBuffer::ensureBufferSize: GLERROR Out of Memory glBufferData";
}

void CIndexBuffer::addIndexData(const void* data, unsigned int bytes, CCacheMesh::EPrimitiveType mode,
                                unsigned int indexSize)
{
    m_ePrimitive = mode;
    m_uiIndexSize = indexSize;
    addData(data, bytes);
}

void CIndexBuffer::bind()
{
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiName);
}

void CIndexBuffer::unbind()
{
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// --- CVertexBuffer ---

const wchar_t* CVertexBuffer::outOfMemoryText() const
{
    return L"CVertexBuffer::ensureBufferSize: GLERROR Out of Memory glBufferData";
}

void CVertexBuffer::addVertexData(const float* data, unsigned int bytes, unsigned int format)
{
    if (m_uiFormat == 0) {
        m_uiFormat = format;
    } else if (format != m_uiFormat) {
        CLog::error2(TAG, L"CVertexBuffer::addVertexData: Vertex format is not consistent.");
    }
    addData(data, bytes);
}

void CVertexBuffer::bind()
{
    // Bound first, because glVertexAttribPointer records the buffer that is bound to
    // GL_ARRAY_BUFFER at the time of its call.
    gl::BindBuffer(GL_ARRAY_BUFFER, m_uiName);
    enableVertexAttributes(true);
}

void CVertexBuffer::unbind()
{
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);
    enableVertexAttributes(false);
}

void CVertexBuffer::enableVertexAttributes(bool enable)
{
    GLsizei stride = static_cast<GLsizei>(CCacheMesh::getVertexStride(m_uiFormat) * sizeof(float));
    if (stride == 0) {
        return;
    }
    struct tagPart {
        unsigned int bit;
        GLint components;
    };
    const tagPart parts[] = {{CCacheMesh::FORMAT_POSITION2 | CCacheMesh::FORMAT_POSITION3, 0},
                             {CCacheMesh::FORMAT_NORMAL, 3},
                             {CCacheMesh::FORMAT_TEXCOORD, 2},
                             {CCacheMesh::FORMAT_COLOR, 4}};
    GLuint location = 0;
    // Offsets start at the base that streamMeshData sets for a mesh placed further back in the
    // buffer, so its indices can still count from 0.
    size_t offset = m_uiBase;
    for (const tagPart& part : parts) {
        if ((m_uiFormat & part.bit) == 0) {
            continue;
        }
        GLint components = part.components;
        if (components == 0) {
            components = (m_uiFormat & CCacheMesh::FORMAT_POSITION2) != 0 ? 2 : 3;
        }
        if (enable) {
            gl::EnableVertexAttribArray(location);
            gl::VertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(offset));
        } else {
            gl::DisableVertexAttribArray(location);
        }
        // Locations are numbered over the parts that are present. A position of 3, a normal and a
        // texture coordinate take locations 0, 1, 2 at byte offsets 0, 12, 24 from the base;
        // without the normal the texture coordinate moves to location 1 at offset 12.
        ++location;
        offset += static_cast<size_t>(components) * sizeof(float);
    }
}

// --- CCacheRenderMesh ---

bool CCacheRenderMesh::ensureIndexBuffers(unsigned int count)
{
    // The list grows and is not cut here; callers silence the surplus buffers themselves. A buffer
    // the list refuses still belongs to this method and is deleted.
    while (m_indexBuffers.getCount() < count) {
        CIndexBuffer* buffer = new CIndexBuffer;
        if (buffer == NULL || !m_indexBuffers.addItem(buffer)) {
            delete buffer;
            return false;
        }
    }
    return true;
}

void CCacheRenderMesh::uploadIndexData(CIndexBuffer* buffer, const CCacheMesh::tagIndexData* data, CBuffer::EBufferUsage usage)
{
    buffer->reset();
    buffer->setUsage(usage);
    if (data->is16Bit()) {
        buffer->addIndexData(data->indices16.empty() ? NULL : &data->indices16[0],
                             static_cast<unsigned int>(data->indices16.size() * 2), data->type, 2);
    } else {
        buffer->addIndexData(&data->indices32[0], static_cast<unsigned int>(data->indices32.size() * 4), data->type, 4);
    }
}

// Forgets the CPU copies of what the buffers hold and the spans placed in them. Needed when the
// vertex buffer is filled another way or lost, since a stale copy could match new data and its
// upload would be left out.
void CCacheRenderMesh::forgetStream()
{
    m_heldVertices.clear();
    m_heldIndices.clear();
    m_lastFrame.clear();
    m_thisFrame.clear();
    m_uiMatch = 0;
    m_uiTail = 0;
    m_uiLastFloats = 0;
    m_uiThisFloats = 0;
}

// Starts a frame: the spans just used become those to match against. The held vertices and the
// tail stay, because the buffer still has its content and new vertices go on behind the last ones.
void CCacheRenderMesh::rewind()
{
    m_lastFrame.swap(m_thisFrame);
    m_thisFrame.clear();
    m_uiLastFloats = m_uiThisFloats;
    m_uiThisFloats = 0;
    m_uiMatch = 0;
}

// The path for meshes that are uploaded whole, such as the cached shapes. It replaces vertices and
// index lists and ends any streaming state. NULL empties the mesh.
void CCacheRenderMesh::fillMeshData(const CCacheMesh* mesh, CBuffer::EBufferUsage usage)
{
    forgetStream();
    m_vertexBuffer.reset();
    if (mesh == NULL) {
        m_indexBuffers.clear();
        return;
    }
    m_minimum = mesh->getMinimum();
    m_maximum = mesh->getMaximum();
    m_vertexBuffer.setUsage(usage);
    m_vertexBuffer.addVertexData(mesh->getVertexData(), mesh->getVertexFloatCount() * sizeof(float),
                                 mesh->getVertexFormat());
    if (!ensureIndexBuffers(mesh->getIndexDataCount())) {
        return;
    }
    for (unsigned int j = 0; j < mesh->getIndexDataCount(); ++j) {
        uploadIndexData(m_indexBuffers.getItem(j), mesh->getIndexData(j), usage);
    }
    // Index buffers beyond this mesh's lists are emptied, so that a draw of them draws nothing.
    for (unsigned int j = mesh->getIndexDataCount(); j < m_indexBuffers.getCount(); ++j) {
        m_indexBuffers.getItem(j)->reset();
    }
}

void CCacheRenderMesh::fillVertexData(const CCacheMesh* mesh)
{
    if (mesh == NULL) {
        return;
    }
    forgetStream();
    m_vertexBuffer.reset();
    m_vertexBuffer.addVertexData(mesh->getVertexData(), mesh->getVertexFloatCount() * sizeof(float),
                                 mesh->getVertexFormat());
}

unsigned int CCacheRenderMesh::findRoom(unsigned int floats, unsigned int allocated) const
{
    // Searches from the tail to the end of the buffer, then once from 0. Offsets and sizes here
    // are in floats, not bytes. With 100 allocated, the tail at 80 and 30 wanted, 110 is too far,
    // so the search restarts at 0; a span on 0 to 20 moves it to 20, and 20 is the answer if
    // nothing else overlaps 20 to 50.
    unsigned int at = m_uiTail;
    bool wrapped = false;
    for (;;) {
        if (at + floats > allocated) {
            if (wrapped || m_uiTail == 0) {
                return NO_ROOM;
            }
            wrapped = true;
            at = 0;
        }
        // The spans this frame drew from and those of the frame before still to come stay.
        const tagSpan* in = NULL;
        for (const tagSpan& span : m_thisFrame) {
            // Half-open ranges: a span ending at 20 and a place starting at 20 do not overlap.
            if (span.offset < at + floats && at < span.offset + span.floats) {
                in = &span;
                break;
            }
        }
        // Spans before m_uiMatch have been reused or passed over, so their place is free unless
        // this frame reused it and thus lists it in m_thisFrame.
        for (unsigned int q = m_uiMatch; in == NULL && q < m_lastFrame.size(); ++q) {
            const tagSpan& span = m_lastFrame[q];
            if (span.offset < at + floats && at < span.offset + span.floats) {
                in = &span;
            }
        }
        if (in == NULL) {
            return at;
        }
        at = in->offset + in->floats;
    }
}

// Finds a place for the vertices in three tries: a span of the frame before with the same floats,
// which costs no upload; a gap in the buffer; a larger buffer. On success offset is set in floats,
// and m_heldVertices again equals what the GPU buffer holds.
bool CCacheRenderMesh::placeVertices(const float* vertices, unsigned int floats, unsigned int& offset)
{
    unsigned int held = static_cast<unsigned int>(m_heldVertices.size());
    unsigned int last = static_cast<unsigned int>(m_lastFrame.size());
    // Matching only moves forward. If the frame before drew A, B, C and this one draws A, C, the
    // second search starts at B, finds C and sets the match to 3; B's place is then free.
    for (unsigned int q = m_uiMatch; q < last && q < m_uiMatch + kLookAhead; ++q) {
        const tagSpan& span = m_lastFrame[q];
        // Compared with the held copy and not with a note about the span, so a span that has been
        // overwritten since cannot match by mistake.
        if (span.floats == floats && span.offset + floats <= held && sameFloats(&m_heldVertices[span.offset], vertices, floats)) {
            m_uiMatch = q + 1;
            offset = span.offset;
            return true;
        }
    }
    unsigned int allocated = m_vertexBuffer.getName() != 0 ? m_vertexBuffer.getAllocatedSize() / sizeof(float) : 0;
    unsigned int at = findRoom(floats, allocated);
    if (at == NO_ROOM) {
        // The buffer grows to room for both frames twice over. A buffer that grows loses its
        // content (the draws made before keep the old one's): the new one gets what it held, so
        // that the spans stay where they are, and the vertices go past them.
        unsigned int grown = std::max(2 * allocated, 2 * (m_uiLastFloats + m_uiThisFloats + floats));
        // Also room for the new vertices behind the held ones. With 100 allocated and held, 60 and
        // 30 floats in the two frames and 40 new, the line above gives max(200, 260) = 260, well
        // over the 140 needed here.
        grown = std::max(grown, held + floats);
        m_vertexBuffer.reset();
        m_vertexBuffer.setUsage(GL_DYNAMIC_DRAW);
        // Without a buffer the held copy describes nothing, so it is dropped; the caller then
        // draws nothing and the next mesh starts afresh.
        if (!m_vertexBuffer.ensureBufferSize(grown * sizeof(float))) {
            forgetStream();
            return false;
        }
        if (held > 0) {
            m_vertexBuffer.writeData(0, &m_heldVertices[0], held * sizeof(float));
        }
        at = held;
    }
    m_uiTail = at;
    offset = m_uiTail;
    m_uiTail += floats;
    // Only the floats that differ from those the tail holds.
    unsigned int first = 0;
    unsigned int end = floats;
    // Trims the equal part at the front, the next loop the one at the back. If floats 2 and 5 of 8
    // differ, first becomes 2 and end 6, and 4 floats are written. Places at or beyond held are
    // unknown and count as different.
    while (first < end && offset + first < held && sameFloats(&m_heldVertices[offset + first], vertices + first, 1)) {
        ++first;
    }
    while (end > first && offset + end <= held && sameFloats(&m_heldVertices[offset + end - 1], vertices + end - 1, 1)) {
        --end;
    }
    if (first < end) {
        m_vertexBuffer.writeData((offset + first) * sizeof(float), vertices + first, (end - first) * sizeof(float));
        if (m_heldVertices.size() < offset + floats) {
            m_heldVertices.resize(offset + floats);
        }
        // The copy has to follow each upload, as the comparisons above rely on it.
        std::copy(vertices + first, vertices + end, m_heldVertices.begin() + offset + first);
    }
    return true;
}

// Prepares a mesh for the draw calls that follow, uploading just what the buffers do not hold yet.
// Vertices go to a span of their own, index lists are reused from their start, and the draw counts
// tell draw how far to go.
void CCacheRenderMesh::streamMeshData(const CCacheMesh* mesh)
{
    if (mesh == NULL) {
        fillMeshData(NULL, GL_DYNAMIC_DRAW);
        return;
    }
    m_minimum = mesh->getMinimum();
    m_maximum = mesh->getMaximum();
    if (m_thisFrame.size() >= kMaxSpans) {
        rewind();
    }
    unsigned int floats = mesh->getVertexFloatCount();
    unsigned int offset = 0;
    bool drawable = ensureIndexBuffers(mesh->getIndexDataCount()) &&
                    (floats == 0 || placeVertices(mesh->getVertexData(), floats, offset));
    if (!drawable) {
        // Nothing of this mesh can be shown, and counts of 0 keep draw from showing the one before
        // in its place.
        for (unsigned int j = 0; j < m_indexBuffers.getCount(); ++j) {
            m_indexBuffers.getItem(j)->setDrawCount(0);
        }
        return;
    }
    tagSpan span = {offset, floats};
    // Recorded for reused vertices as well: it protects them for the rest of the frame and lets
    // the next frame match them again.
    m_thisFrame.push_back(span);
    m_uiThisFloats += floats;
    m_vertexBuffer.setLayout(mesh->getVertexFormat(), offset * sizeof(float));
    if (m_heldIndices.size() < mesh->getIndexDataCount()) {
        m_heldIndices.resize(mesh->getIndexDataCount());
    }
    for (unsigned int j = 0; j < mesh->getIndexDataCount(); ++j) {
        const CCacheMesh::tagIndexData* data = mesh->getIndexData(j);
        CIndexBuffer* buffer = m_indexBuffers.getItem(j);
        if (!startsWith(m_heldIndices[j], *data) || buffer->getName() == 0) {
            uploadIndexData(buffer, data, GL_DYNAMIC_DRAW);
            // A list the buffer could not take is not held: the next mesh sends its own.
            bool taken = buffer->getUsedSize() == data->getCount() * buffer->getIndexSize();
            m_heldIndices[j] = taken ? *data : CCacheMesh::tagIndexData();
        }
        // Set apart from the uploaded size, since the buffer may hold a longer list than this mesh
        // draws.
        buffer->setDrawCount(data->getCount());
    }
    for (unsigned int j = mesh->getIndexDataCount(); j < m_indexBuffers.getCount(); ++j) {
        m_indexBuffers.getItem(j)->setDrawCount(0);
    }
}

// Lists are to be drawn from 0 to the last: the first call binds the vertices and the last one
// unbinds them, with a single list doing both. To leave a list out, pass drawIt false and still
// make the call, so that binding and unbinding stay paired.
void CCacheRenderMesh::draw(unsigned int index, bool drawIt)
{
    unsigned int count = m_indexBuffers.getCount();
    if (count == 0 || index >= count) {
        return;
    }
    if (index == 0) {
        m_vertexBuffer.bind();
    }
    if (drawIt) {
        CIndexBuffer* buffer = m_indexBuffers.getItem(index);
        unsigned int indices = buffer->getDrawCount();
        if (indices > 0) {
            GLfloat saved = 1.0f;
            GLenum mode = buffer->getPrimitive();
            bool lines = mode == GL_LINES || mode == GL_LINE_LOOP || mode == GL_LINE_STRIP;
            if (lines) {
                // The line width is state of the whole context, so the former value is put back
                // after the draw.
                gl::GetFloatv(GL_LINE_WIDTH, &saved);
                gl::LineWidth(m_fLineWidth);
            }
            buffer->bind();
            // The index buffer is bound, so NULL is the byte offset 0 into it and not a pointer to
            // memory.
            gl::DrawElements(mode, static_cast<GLsizei>(indices),
                             buffer->getIndexSize() == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, NULL);
            buffer->unbind();
            if (lines) {
                gl::LineWidth(saved);
            }
        }
    }
    if (index == count - 1) {
        m_vertexBuffer.unbind();
    }
}

// --- CRenderMeshPool ---

CRenderMeshPool* CRenderMeshPool::s_pInstance = NULL;

CRenderMeshPool* CRenderMeshPool::getInstance()
{
    if (s_pInstance == NULL) {
        s_pInstance = new CRenderMeshPool();
    }
    return s_pInstance;
}

void CRenderMeshPool::deleteInstance()
{
    // The pointer is cleared after the delete: buffers destroyed with the pool still call
    // getInstance, and a NULL there would make a second pool.
    delete s_pInstance;
    s_pInstance = NULL;
}

void CRenderMeshPool::initialize()
{
    m_cache.setCapacity(CConfigParser::getInstance()->getRenderInfo().meshCacheCapacity);
}

void CRenderMeshPool::clear()
{
    m_cache.getLevelOne().clear();
    m_cache.getLevelTwo().clear();
    m_dynamicMesh = NULL;
}

void CRenderMeshPool::onBufferCreate(const CBuffer* buffer)
{
    if (buffer != NULL) {
        m_uiGPUBytes += buffer->getAllocatedSize();
    }
}

void CRenderMeshPool::onBufferDelete(const CBuffer* buffer)
{
    if (buffer != NULL) {
        unsigned int bytes = buffer->getAllocatedSize();
        // Held at 0 rather than letting the unsigned count wrap around.
        m_uiGPUBytes = bytes > m_uiGPUBytes ? 0 : m_uiGPUBytes - bytes;
    }
}

// Common path of the shape getters. The key must contain all that build depends on, as a cached
// mesh is returned without calling build. On a miss the CPU mesh is uploaded once and held here
// just for that time. NULL comes back when nothing could be built.
template <class Build>
ObjectPtr<CCacheRenderMesh> CRenderMeshPool::getShape(const String& key, Build build)
{
    ObjectPtr<CCacheRenderMesh> cached = m_cache.getCacheObject(key);
    if (cached.getRaw() != NULL) {
        return cached;
    }
    ObjectPtr<CCacheMesh> mesh(build());
    if (mesh.getRaw() == NULL) {
        return ObjectPtr<CCacheRenderMesh>();
    }
    ObjectPtr<CCacheRenderMesh> render(new CCacheRenderMesh);
    if (render.getRaw() == NULL) {
        return render;
    }
    render->setCacheName(key);
    render->fillMeshData(mesh.getRaw(), GL_STATIC_DRAW);
    // With capacity 0 the cache keeps nothing and the caller's reference is the only one.
    m_cache.addCacheObject(key, render.getRaw());
    return render;
}

template <class Build>
ObjectPtr<CCacheRenderMesh> CRenderMeshPool::getShape(const String& key, Build build, ObjectPtr<CCacheMesh>* hit)
{
    if (hit == NULL) {
        return getShape(key, build);
    }
    // One build serves both: the CPU mesh handed out, and the upload on a miss.
    *hit = build();
    return getShape(key, [hit]() { return hit->getRaw(); });
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::getRectangleMesh(unsigned int w, unsigned int h, bool dashed)
{
    // The lambda captures by reference, which works because getShape calls it before returning.
    // 100 by 50 dashed gives the key "Rect-100-50-1".
    return getShape(String::format(L"Rect-%u-%u-%d", w, h, dashed ? 1 : 0),
                    [&]() { return CMeshPool::getInstance()->getRectangleMesh(w, h, dashed); });
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::getTriangleMesh(const CPoint& a, const CPoint& b, const CPoint& c, bool dashed)
{
    return getShape(String::format(L"Triangle-%d %d-%d %d-%d %d-%d", a.x, a.y, b.x, b.y, c.x, c.y, dashed ? 1 : 0),
                    [&]() { return CMeshPool::getInstance()->getTriangleMesh(a, b, c, dashed); });
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::getLineMesh(int x1, int y1, int x2, int y2, bool dashed)
{
    return getShape(String::format(L"Line-%d-%d-%d-%d-%d", x1, y1, x2, y2, dashed ? 1 : 0),
                    [&]() { return CMeshPool::getInstance()->getLineMesh(x1, y1, x2, y2, dashed); });
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::getCircleMesh(unsigned int radius, bool dashed)
{
    return getShape(String::format(L"Circle-%u-%d", radius, dashed ? 1 : 0),
                    [&]() { return CMeshPool::getInstance()->getCircleMesh(radius, dashed); });
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DSolidCube(float w, float h, float d, bool faces, ObjectPtr<CCacheMesh>* hit)
{
    return getShape(String::format(L"SolidCube-%f-%f-%f-%d", w, h, d, faces ? 1 : 0),
                    [&]() { return CMeshPool::getInstance()->get3DSolidCube(w, h, d, faces); }, hit);
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DSolidSphere(unsigned int segments, float radius, bool inside, ObjectPtr<CCacheMesh>* hit)
{
    return getShape(String::format(L"SolidSphere-%u-%f-%d", segments, radius, inside ? 1 : 0),
                    [&]() { return CMeshPool::getInstance()->get3DSolidSphere(segments, radius, inside); }, hit);
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DSolidRectangle(float w, float h, ObjectPtr<CCacheMesh>* hit)
{
    return getShape(String::format(L"SolidRect-%f-%f", w, h), [&]() { return CMeshPool::getInstance()->get3DSolidRectangle(w, h); }, hit);
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DFrameCube(float w, float h, float d, ObjectPtr<CCacheMesh>* hit)
{
    return getShape(String::format(L"FrameCube-%f-%f-%f", w, h, d), [&]() { return CMeshPool::getInstance()->get3DFrameCube(w, h, d); }, hit);
}

namespace {

// Exact text of the points, so that any change of a coordinate gives another key.
String pointsKey(const wchar_t* kind, const C3DVector3* points, unsigned int count)
{
    String key(kind);
    for (unsigned int i = 0; i < count; ++i) {
        // Nine significant digits tell any two different floats apart; 0.1f becomes 0.100000001.
        key += String::format(L"-%.9g %.9g %.9g", points[i].x, points[i].y, points[i].z);
    }
    return key;
}

} // namespace

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DSolidPrism(unsigned int sides, unsigned int w, unsigned int h, unsigned int d, bool faces,
                                                             ObjectPtr<CCacheMesh>* hit)
{
    return getShape(String::format(L"SolidPrism-%u-%u-%u-%u-%d", sides, w, h, d, faces ? 1 : 0),
                    [&]() { return CMeshPool::getInstance()->get3DSolidPrism(sides, w, h, d, faces); }, hit);
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DFramePrism(unsigned int sides, unsigned int w, unsigned int h, unsigned int d, ObjectPtr<CCacheMesh>* hit)
{
    return getShape(String::format(L"FramePrism-%u-%u-%u-%u", sides, w, h, d),
                    [&]() { return CMeshPool::getInstance()->get3DFramePrism(sides, w, h, d); }, hit);
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DSolidEllipse(unsigned int segments, float rx, float ry, float start, float end, bool back,
                                                               ObjectPtr<CCacheMesh>* hit)
{
    return getShape(String::format(L"SolidEllipse-%u-%.9g-%.9g-%.9g-%.9g-%d", segments, rx, ry, start, end, back ? 1 : 0),
                    [&]() { return CMeshPool::getInstance()->get3DSolidEllipse(segments, rx, ry, start, end, back); }, hit);
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DFrameEllipse(unsigned int segments, float rx, float ry, float start, float end, float lineWidth,
                                                               ObjectPtr<CCacheMesh>* hit)
{
    // The line width is not used by the build but belongs in the key: it is stored on the shared
    // mesh, and without it two callers with different widths would change each other's lines.
    ObjectPtr<CCacheRenderMesh> mesh = getShape(String::format(L"FrameEllipse-%u-%.9g-%.9g-%.9g-%.9g-%.9g", segments, rx, ry, start, end, lineWidth),
                                                [&]() { return CMeshPool::getInstance()->get3DFrameEllipse(segments, rx, ry, start, end); }, hit);
    if (mesh != NULL) {
        mesh->setLineWidth(lineWidth);
    }
    return mesh;
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DFrameSphere(unsigned int segments, float radius, ObjectPtr<CCacheMesh>* hit)
{
    return getShape(String::format(L"FrameSphere-%u-%.9g", segments, radius),
                    [&]() { return CMeshPool::getInstance()->get3DFrameSphere(segments, radius); }, hit);
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DFrameAABBBox(const C3DVector3& minimum, const C3DVector3& maximum, float lineWidth)
{
    const C3DVector3 corners[2] = {minimum, maximum};
    ObjectPtr<CCacheRenderMesh> mesh = getShape(pointsKey(L"FrameAABBBox", corners, 2) + String::format(L"-%.9g", lineWidth),
                                                [&]() { return CMeshPool::getInstance()->get3DFrameAABBBox(minimum, maximum); });
    if (mesh != NULL) {
        mesh->setLineWidth(lineWidth);
    }
    return mesh;
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DFrameLine(const Array2<float>& xyzTriples, float lineWidth, bool closed, ObjectPtr<CCacheMesh>* hit)
{
    unsigned int floats = xyzTriples.getCount();
    // Two points are the least that make a line, which is 6 floats. hit is cleared too, so the
    // caller does not keep an older mesh.
    if (floats < 6) {
        if (hit != NULL) {
            *hit = NULL;
        }
        return NULL;
    }
    // Every coordinate goes into the key: polylines that differ anywhere are different meshes.
    String key = String::format(L"FrameLine-%u-%d", floats, closed ? 1 : 0);
    for (unsigned int i = 0; i < floats; ++i) {
        key += String::format(L"-%.9g", xyzTriples.getItem(i));
    }
    key += String::format(L"-%.9g", lineWidth);
    ObjectPtr<CCacheRenderMesh> mesh = getShape(key, [&]() { return CMeshPool::getInstance()->get3DFrameLine(xyzTriples, closed); }, hit);
    if (mesh != NULL) {
        mesh->setLineWidth(lineWidth);
    }
    return mesh;
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DFrameCamera(float fovDegrees, float aspect, float length, bool upMark, float lineWidth)
{
    ObjectPtr<CCacheRenderMesh> mesh = getShape(String::format(L"FrameCamera-%.9g-%.9g-%.9g-%d-%.9g", fovDegrees, aspect, length, upMark ? 1 : 0, lineWidth),
                                                [&]() { return CMeshPool::getInstance()->get3DFrameCamera(fovDegrees, aspect, length, upMark); });
    if (mesh != NULL) {
        mesh->setLineWidth(lineWidth);
    }
    return mesh;
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DSolidQuad(const C3DVector3 corners[4], ObjectPtr<CCacheMesh>* hit)
{
    return getShape(pointsKey(L"SolidQuad", corners, 4), [&]() { return CMeshPool::getInstance()->get3DSolidQuad(corners); }, hit);
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DSolidTriangle(const C3DVector3 corners[3], ObjectPtr<CCacheMesh>* hit)
{
    return getShape(pointsKey(L"SolidTriangle", corners, 3), [&]() { return CMeshPool::getInstance()->get3DSolidTriangle(corners); }, hit);
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DFrameRectangle(float w, float h, ObjectPtr<CCacheMesh>* hit)
{
    return getShape(String::format(L"FrameRect-%.9g-%.9g", w, h), [&]() { return CMeshPool::getInstance()->get3DFrameRectangle(w, h); }, hit);
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DFrameQuad(const C3DVector3 corners[4], float lineWidth, ObjectPtr<CCacheMesh>* hit)
{
    // The width is part of the key, so a mesh keeps the width it was made with.
    ObjectPtr<CCacheRenderMesh> mesh = getShape(pointsKey(L"FrameQuad", corners, 4) + String::format(L"-%.9g", lineWidth),
                                                [&]() { return CMeshPool::getInstance()->get3DFrameQuad(corners); }, hit);
    if (mesh != NULL) {
        mesh->setLineWidth(lineWidth);
    }
    return mesh;
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::get3DFrameTriangle(const C3DVector3 corners[3], float lineWidth, ObjectPtr<CCacheMesh>* hit)
{
    // The width is part of the key, so a mesh keeps the width it was made with.
    ObjectPtr<CCacheRenderMesh> mesh = getShape(pointsKey(L"FrameTriangle", corners, 3) + String::format(L"-%.9g", lineWidth),
                                                [&]() { return CMeshPool::getInstance()->get3DFrameTriangle(corners); }, hit);
    if (mesh != NULL) {
        mesh->setLineWidth(lineWidth);
    }
    return mesh;
}

ObjectPtr<CCacheRenderMesh> CRenderMeshPool::getFileMesh(const String& name, ObjectPtr<CCacheMesh>* hit)
{
    CCacheMesh* mesh = CMeshPool::getInstance()->getFileMesh(name);
    if (hit != NULL) {
        *hit = mesh;
    }
    if (mesh == NULL) {
        return NULL;
    }
    // The framework's pool keeps the CPU mesh; the upload is cached by the file's name.
    ObjectPtr<CCacheMesh> held(mesh);
    // The key has the name alone, so a file loaded again under the same name shows its cached
    // upload until releaseFileMesh has dropped the entry.
    return getShape(String(L"File-") + name, [&]() { return held.getRaw(); });
}

void CRenderMeshPool::releaseFileMesh(const String& name)
{
    // Both cache levels are cleared, because a mesh may be kept in either. A mesh still held by a
    // caller lives on until it is let go.
    m_cache.getLevelOne().deleteItem(name);
    m_cache.getLevelTwo().deleteItem(name);
    // File meshes are keyed apart from the shapes.
    String key = String(L"File-") + name;
    m_cache.getLevelOne().deleteItem(key);
    m_cache.getLevelTwo().deleteItem(key);
}

// Makes the mesh if there is none yet. Each later streamMeshData can then reuse the spans of the
// frame that has just ended.
void CRenderMeshPool::rewindDynamicMesh()
{
    CCacheRenderMesh* mesh = getDynamicMesh();
    if (mesh != NULL) {
        mesh->rewind();
    }
}

// Returns a plain pointer that the pool goes on owning, so callers neither delete it nor keep it
// past clear. A single session uses the member; with several, each has its own cache entry, such
// as "3:CCacheRenderMesh" for session 3, so that they do not take each other's spans.
CCacheRenderMesh* CRenderMeshPool::getDynamicMesh()
{
    if (g_bIsSingleSession) {
        if (m_dynamicMesh.getRaw() == NULL) {
            m_dynamicMesh = new CCacheRenderMesh;
        }
        return m_dynamicMesh.getRaw();
    }
    String key = String::format(L"%u:CCacheRenderMesh", g_uiSessionID);
    ObjectPtr<CCacheRenderMesh> cached = m_cache.getCacheObject(key);
    if (cached.getRaw() != NULL) {
        return cached.getRaw();
    }
    CCacheRenderMesh* mesh = new CCacheRenderMesh;
    if (mesh == NULL) {
        return NULL;
    }
    // Holds the mesh while the cache decides; without it a mesh the cache does not keep could be
    // destroyed before its count is read.
    ObjectPtr<CCacheRenderMesh> held(mesh);
    mesh->setCacheName(key);
    m_cache.addCacheObject(key, mesh);
    // Kept by the session's cache entry; with capacity 0 the single mesh serves.
    if (mesh->getRefCount() == 1) {
        // A count of 1 is held alone, and the mesh would go when this method returns.
        if (m_dynamicMesh.getRaw() == NULL) {
            m_dynamicMesh = new CCacheRenderMesh;
        }
        return m_dynamicMesh.getRaw();
    }
    return mesh;
}

} // namespace Tavrel
