// CCacheMesh and CMeshModifier: vertex layout by format and the quad helpers.
#include "platform/framework/resource/CCacheMesh.h"

namespace Tavrel {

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

void CMeshModifier::buildQuadVertexData(CCacheMesh* mesh, unsigned int format, unsigned int quads)
{
    if (mesh != NULL) {
        mesh->setVertexData(format, quads * 4);
    }
}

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

void CMeshModifier::fillQuadVertexData(CCacheMesh* mesh, unsigned int quad, const CCacheMesh::tagVertex vertices[4])
{
    if (mesh == NULL || vertices == NULL) {
        return;
    }
    unsigned int format = mesh->getVertexFormat();
    unsigned int stride = CCacheMesh::getVertexStride(format);
    if (stride == 0 || static_cast<size_t>(quad + 1) * 4 * stride > mesh->getVertexFloatCount()) {
        return;
    }
    float* out = mesh->getVertexData() + static_cast<size_t>(quad) * 4 * stride;
    for (unsigned int i = 0; i < 4; ++i) {
        const CCacheMesh::tagVertex& v = vertices[i];
        *out++ = v.x;
        *out++ = v.y;
        if ((format & CCacheMesh::FORMAT_POSITION2) == 0) {
            *out++ = v.z;
        }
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
