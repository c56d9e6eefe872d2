// CCacheMesh and CMeshModifier: vertex layout by format and the quad helpers.
#include "platform/framework/resource/CCacheMesh.h"

#include <cmath>

namespace Tavrel {

namespace {

// Distance t along the ray to triangle (a, b, c), either face (Moller-Trumbore); false when the ray
// misses it, runs parallel to its plane or meets it behind the origin.
bool rayTriangle(const C3DVector3& origin, const C3DVector3& direction, const C3DVector3& a, const C3DVector3& b,
                 const C3DVector3& c, float& t)
{
    // The tolerance widens the triangle slightly, so that a ray through an edge shared by two
    // triangles is not lost to rounding in both.
    const float kEdge = 1e-6f;
    C3DVector3 e1 = b - a;
    C3DVector3 e2 = c - a;
    C3DVector3 p = direction.cross(e2);
    float det = e1.dot(p);
    // Parallel, or a degenerate triangle, relative to the sizes involved.
    float scale = e1.getLength() * e2.getLength() * direction.getLength();
    // The negated comparison also rejects a NaN determinant, and a zero-length edge, where both
    // sides are 0.
    if (!(std::fabs(det) > 1e-7f * scale)) {
        return false;
    }
    float inverse = 1.0f / det;
    // u and v are the hit point's weights for corners b and c; the point is inside when neither is
    // negative and their sum is at most 1.
    C3DVector3 s = origin - a;
    float u = s.dot(p) * inverse;
    if (u < -kEdge || u > 1.0f + kEdge) {
        return false;
    }
    C3DVector3 q = s.cross(e1);
    float v = direction.dot(q) * inverse;
    if (v < -kEdge || u + v > 1.0f + kEdge) {
        return false;
    }
    t = e2.dot(q) * inverse;
    return t >= 0.0f && std::isfinite(t);
}

} // namespace

// Counts floats, not bytes. A format without a position bit has stride 0, which callers treat as
// no usable vertices; when both position bits are set, the 2D one wins. Example: 3D position,
// normal and texture coordinates give 3 + 3 + 2 = 8.
unsigned int CCacheMesh::getVertexStride(unsigned int format)
{
    unsigned int stride = 0;
    if ((format & FORMAT_POSITION2) != 0) {
        stride += 2;
    } else if ((format & FORMAT_POSITION3) != 0) {
        stride += 3;
    } else {
        return 0;
    }
    if ((format & FORMAT_NORMAL) != 0) {
        stride += 3;
    }
    if ((format & FORMAT_TEXCOORD) != 0) {
        stride += 2;
    }
    if ((format & FORMAT_COLOR) != 0) {
        stride += 4;
    }
    return stride;
}

// Zeroes the vertices and drops all index data, so indices must be added after this call.
void CCacheMesh::setVertexData(unsigned int format, unsigned int vertexCount)
{
    m_uiFormat = format;
    m_vertices.assign(static_cast<size_t>(vertexCount) * getVertexStride(format), 0.0f);
    m_indexData.clear();
}

unsigned int CCacheMesh::getVertexCount() const
{
    unsigned int stride = getVertexStride(m_uiFormat);
    return stride == 0 ? 0 : static_cast<unsigned int>(m_vertices.size() / stride);
}

// Appends one part. A single index above 65535 puts the whole part into 32-bit storage; otherwise
// the indices are narrowed to 16 bits without loss.
void CCacheMesh::addIndexData(EPrimitiveType type, const std::vector<unsigned int>& indices)
{
    tagIndexData data;
    data.type = type;
    bool wide = false;
    for (unsigned int index : indices) {
        if (index > 0xFFFFu) {
            wide = true;
            break;
        }
    }
    if (wide) {
        data.indices32 = indices;
    } else {
        data.indices16.assign(indices.begin(), indices.end());
    }
    m_indexData.push_back(data);
}

// Tests every triangle of every triangle-list part and returns the number of the part hit nearest
// the origin. On a miss it returns -1 and leaves hit unchanged.
int CCacheMesh::selectIndexDataByRay(C3DRay& ray, C3DVector3& hit) const
{
    const C3DVector3& origin = ray.getOrigin();
    const C3DVector3& direction = ray.getDirection();
    unsigned int stride = getVertexStride(m_uiFormat);
    unsigned int vertexCount = getVertexCount();
    // A zero direction can hit nothing, and the vertex count check must come before the address of
    // the first vertex is taken.
    if (stride == 0 || vertexCount == 0 || direction.dot(direction) == 0.0f) {
        return -1;
    }
    bool flat = (m_uiFormat & FORMAT_POSITION2) != 0;
    const float* vertices = &m_vertices[0];
    auto position = [&](unsigned int index) {
        const float* v = vertices + static_cast<size_t>(index) * stride;
        return C3DVector3(v[0], v[1], flat ? 0.0f : v[2]);
    };
    int best = -1;
    float nearest = 0.0f;
    for (size_t part = 0; part < m_indexData.size(); ++part) {
        const tagIndexData& data = m_indexData[part];
        if (data.type != PRIMITIVE_TRIANGLES) {
            continue;
        }
        unsigned int count = data.getCount();
        // Leftover indices that do not make a full triangle are ignored: with 7 indices, i takes 0
        // and 3 only.
        for (unsigned int i = 0; i + 2 < count; i += 3) {
            unsigned int k[3];
            for (unsigned int j = 0; j < 3; ++j) {
                k[j] = data.is16Bit() ? data.indices16[i + j] : data.indices32[i + j];
            }
            // A triangle naming a vertex past the end is skipped before position() would read
            // outside the array.
            if (k[0] >= vertexCount || k[1] >= vertexCount || k[2] >= vertexCount) {
                continue;
            }
            float t = 0.0f;
            // The strict comparison lets the earlier part win when two are equally near.
            if (rayTriangle(origin, direction, position(k[0]), position(k[1]), position(k[2]), t) &&
                (best < 0 || t < nearest)) {
                best = static_cast<int>(part);
                nearest = t;
            }
        }
    }
    if (best >= 0) {
        // The distance is measured in multiples of direction, so the ray need not have unit
        // length.
        hit = origin + direction * nearest;
    }
    return best;
}

// Makes room for four zeroed vertices per quad. It goes through setVertexData, so call it before
// buildQuadIndexData, or the indices are lost.
void CMeshModifier::buildQuadVertexData(CCacheMesh* mesh, unsigned int format, unsigned int quads)
{
    if (mesh != NULL) {
        mesh->setVertexData(format, quads * 4);
    }
}

// Replaces the mesh's index data with one triangle list. Each quad is split along the diagonal
// from corner 0 to corner 2, so corners must be given in order around the quad. Quad 1 gets 4, 5,
// 6, 4, 6, 7.
void CMeshModifier::buildQuadIndexData(CCacheMesh* mesh, unsigned int quads)
{
    if (mesh == NULL) {
        return;
    }
    std::vector<unsigned int> indices;
    indices.reserve(static_cast<size_t>(quads) * 6);
    for (unsigned int q = 0; q < quads; ++q) {
        unsigned int base = q * 4;
        const unsigned int pattern[6] = {0, 1, 2, 0, 2, 3};
        for (unsigned int k : pattern) {
            indices.push_back(base + k);
        }
    }
    mesh->clearIndexData();
    mesh->addIndexData(CCacheMesh::PRIMITIVE_TRIANGLES, indices);
}

// Writes the four corners of one quad into storage already sized by buildQuadVertexData.
void CMeshModifier::fillQuadVertexData(CCacheMesh* mesh, unsigned int quad, const CCacheMesh::tagVertex vertices[4])
{
    if (mesh == NULL || vertices == NULL) {
        return;
    }
    unsigned int format = mesh->getVertexFormat();
    unsigned int stride = CCacheMesh::getVertexStride(format);
    // A quad beyond the storage is ignored. With stride 8, quad 2 needs 3 * 4 * 8 = 96 floats.
    if (stride == 0 || static_cast<size_t>(quad + 1) * 4 * stride > mesh->getVertexFloatCount()) {
        return;
    }
    float* out = mesh->getVertexData() + static_cast<size_t>(quad) * 4 * stride;
    for (unsigned int i = 0; i < 4; ++i) {
        const CCacheMesh::tagVertex& v = vertices[i];
        *out++ = v.x;
        *out++ = v.y;
        // The fields written from here on must match the sizes summed in getVertexStride, or later
        // vertices shift. The stride is not 0 here, so without the 2D bit the position is 3D.
        if ((format & CCacheMesh::FORMAT_POSITION2) == 0) {
            *out++ = v.z;
        }
        // Every corner gets the same normal, along positive z, whatever the positions are.
        if ((format & CCacheMesh::FORMAT_NORMAL) != 0) {
            *out++ = 0.0f;
            *out++ = 0.0f;
            *out++ = 1.0f;
        }
        if ((format & CCacheMesh::FORMAT_TEXCOORD) != 0) {
            *out++ = v.u;
            *out++ = v.v;
        }
        if ((format & CCacheMesh::FORMAT_COLOR) != 0) {
            *out++ = v.r;
            *out++ = v.g;
            *out++ = v.b;
            *out++ = v.a;
        }
    }
}

} // namespace Tavrel
