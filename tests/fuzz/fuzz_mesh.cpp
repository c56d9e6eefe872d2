// libFuzzer target: the file-mesh reader on any bytes. A mesh it accepts has every index inside
// its vertices, finite values, and a bounding box that holds every position.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/framework/resource/CMeshPool.h"

using namespace Tavrel;

namespace {

// Hands the bytes to the mesh reader and, if it returns a mesh, reads every vertex float and every
// index, trapping on the first broken rule. A refused input is a normal end.
void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCacheMesh* mesh = CMeshPool::parseFileMesh(data, size);
    if (mesh == NULL) {
        return 0;
    }
    unsigned int stride = CCacheMesh::getVertexStride(mesh->getVertexFormat());
    unsigned int vertices = mesh->getVertexCount();
    // The first three floats of a vertex are its position, so a smaller stride would make the box
    // check read into the next vertex.
    check(stride >= 3 && vertices > 0);
    const float* v = mesh->getVertexData();
    const C3DVector3& lo = mesh->getMinimum();
    const C3DVector3& hi = mesh->getMaximum();
    for (unsigned int i = 0; i < vertices; ++i) {
        // The stride counts floats: with a stride of 8, vertex 2 starts at float 16. The cast
        // keeps the product from wrapping at 32 bits where size_t is wider.
        const float* p = v + static_cast<size_t>(i) * stride;
        for (unsigned int k = 0; k < stride; ++k) {
            check(std::isfinite(p[k]));
        }
        check(p[0] >= lo.x && p[0] <= hi.x && p[1] >= lo.y && p[1] <= hi.y && p[2] >= lo.z && p[2] <= hi.z);
    }
    check(mesh->getIndexDataCount() > 0);
    for (unsigned int j = 0; j < mesh->getIndexDataCount(); ++j) {
        const CCacheMesh::tagIndexData* part = mesh->getIndexData(j);
        check(part != NULL && part->getCount() > 0);
        for (unsigned int i = 0; i < part->getCount(); ++i) {
            unsigned int index = part->is16Bit() ? part->indices16[i] : part->indices32[i];
            check(index < vertices);
        }
    }
    // The caller owns the mesh; without this each accepted input would leak one.
    delete mesh;
    return 0;
}
