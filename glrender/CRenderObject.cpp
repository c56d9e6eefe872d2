// CRDGeometry, CRenderData, CRDEffect and CRDMaterial: vertices, uniforms and merge rules.
#include "glrender/CRenderObject.h"

#include "glrender/C2DRenderer.h"
#include "glrender/CRenderMeshPool.h"
#include "glrender/CTexturePool.h"
#include "platform/framework/geometry/C3DColor.h"
#include "platform/framework/resource/CMeshPool.h"

namespace Tavrel {

// Turns render objects into GL draws. For a quad object, CRenderData::render asks the subclass to
// fill the shared CPU mesh, streams it to the dynamic GL mesh, lets preDraw set the uniforms and
// begin the pass, then draws and ends the pass. CRDGeometry builds nothing and draws the mesh it
// already holds. CRDMaterial keeps bounds beside its item list, and these decide both intersection
// tests and whether a mesh is built.
typedef CProgramFactory F;

// --- CRDGeometry ---

void CRDGeometry::render(C2DRenderer* renderer)
{
    if (m_mesh.getRaw() == NULL || m_pass.getRaw() == NULL) {
        return;
    }
    C3DMatrix4 matrix;
    if (m_transform.getRaw() != NULL) {
        // The left factor acts on the vertex first: transform, then projection. Swapped, the
        // transform would act on projected coordinates.
        matrix = matrix * *m_transform;
    }
    C3DMatrix4* projection = renderer != NULL ? renderer->getProjectionMatrix(false) : NULL;
    if (projection != NULL) {
        matrix = matrix * *projection;
    }
    m_pass->setParam(F::UNI_PROJECTION_MATRIX, matrix);
    m_pass->beginPass();
    for (unsigned int i = 0; i < m_mesh->getIndexBufferCount(); ++i) {
        m_mesh->draw(i, true);
    }
    m_pass->endPass();
}

// --- CRenderData ---

void CRenderData::render(C2DRenderer* renderer)
{
    CCacheMesh* mesh = CMeshPool::getInstance()->getDynamicMesh();
    if (mesh == NULL || !generateMesh(mesh)) {
        return;
    }
    CCacheRenderMesh* dynamic = CRenderMeshPool::getInstance()->getDynamicMesh();
    if (dynamic == NULL) {
        return;
    }
    // Quads that did not change since the frame before send nothing.
    dynamic->streamMeshData(mesh);
    preDraw(renderer);
    dynamic->draw(0, true);
    endDraw(renderer);
}

void CRenderData::endDraw(C2DRenderer*)
{
    // Tests the same pointer as the preDraw methods, so begin and end stay paired when no pass is
    // set.
    if (m_pass.getRaw() != NULL) {
        m_pass->endPass();
    }
}

// Example: rect (10, 20, 30, 40) with uv (0, 0, 0.5, 1) gives the points (10, 20), (10, 60), (40,
// 60), (40, 20) with texture coordinates (0, 0), (0, 1), (0.5, 1), (0.5, 0). The colour is written
// for all vertex kinds; the mesh format decides whether it counts.
void CRenderData::constructQuad(const tagDataItem& item, CCacheMesh::tagVertex vertices[4])
{
    float x = static_cast<float>(item.rect.getX());
    float y = static_cast<float>(item.rect.getY());
    float w = static_cast<float>(item.rect.getWidth());
    float h = static_cast<float>(item.rect.getHeight());
    float u = item.uv.getX();
    float v = item.uv.getY();
    float tw = item.uv.getWidth();
    float th = item.uv.getHeight();
    C3DColor colour(item.color);
    const float corners[4][4] = {{x, y, u, v}, {x, y + h, u, v + th}, {x + w, y + h, u + tw, v + th}, {x + w, y, u + tw, v}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].x = corners[i][0];
        vertices[i].y = corners[i][1];
        vertices[i].z = 0.0f;
        vertices[i].u = corners[i][2];
        vertices[i].v = corners[i][3];
        vertices[i].r = colour.getRed();
        vertices[i].g = colour.getGreen();
        vertices[i].b = colour.getBlue();
        vertices[i].a = colour.getAlpha();
    }
}

namespace {

// Returns 0 for an unknown kind, which both generateMesh methods take as a reason to build
// nothing.
unsigned int formatOfKind(unsigned int kind)
{
    switch (kind) {
    case 0:
        return CCacheMesh::FORMAT_POSITION2;
    case 1:
        return CCacheMesh::FORMAT_POSITION2 | CCacheMesh::FORMAT_TEXCOORD;
    case 2:
        return CCacheMesh::FORMAT_POSITION2 | CCacheMesh::FORMAT_TEXCOORD | CCacheMesh::FORMAT_COLOR;
    default:
        return 0;
    }
}

} // namespace

// --- CRDEffect ---

bool CRDEffect::generateMesh(CCacheMesh* mesh)
{
    unsigned int format = formatOfKind(m_uiVertexKind);
    // An unknown kind builds nothing and draws nothing: the shared mesh holds another object's quads.
    if (m_rcBounds.isEmpty() || format == 0 || m_uiVertexKind > 1) {
        // Kind 2 is refused too, although it has a format: the item made below keeps its default
        // colour 0, which has zero alpha.
        return false;
    }
    CMeshModifier::buildQuadVertexData(mesh, format, 1);
    tagDataItem item;
    item.rect = m_rcBounds;
    item.uv = m_rcUV;
    CCacheMesh::tagVertex vertices[4];
    constructQuad(item, vertices);
    CMeshModifier::fillQuadVertexData(mesh, 0, vertices);
    CMeshModifier::buildQuadIndexData(mesh, 1);
    return true;
}

// The combined matrix uses the projection chosen by m_bPerspective, while UNI_PROJECTION_MATRIX
// takes the one fetched with false. With a null renderer no matrix is set, yet the pass still
// begins.
void CRDEffect::preDraw(C2DRenderer* renderer)
{
    if (m_pass.getRaw() == NULL) {
        return;
    }
    C3DMatrix4* p1 = renderer != NULL ? renderer->getProjectionMatrix(m_bPerspective) : NULL;
    if (m_worldMatrix.getRaw() != NULL && p1 != NULL) {
        m_pass->setParam(F::UNI_WORLD_PROJECTION_MATRIX, *m_worldMatrix * *p1);
        if (!m_strWorldMatrixUniform.isEmpty()) {
            m_pass->setParam(m_strWorldMatrixUniform, *m_worldMatrix);
        }
        if (!m_strProjectionUniform.isEmpty()) {
            m_pass->setParam(m_strProjectionUniform, *p1);
        }
    }
    C3DMatrix4* p0 = renderer != NULL ? renderer->getProjectionMatrix(false) : NULL;
    if (p0 != NULL) {
        m_pass->setParam(F::UNI_PROJECTION_MATRIX, *p0);
        // The named uniforms take the plain projection only when there is no world matrix, so
        // that a user shader receives the effect's own matrices.
        if (m_worldMatrix.getRaw() == NULL) {
            if (!m_strWorldMatrixUniform.isEmpty()) {
                m_pass->setParam(m_strWorldMatrixUniform, C3DMatrix4());
            }
            if (!m_strProjectionUniform.isEmpty()) {
                m_pass->setParam(m_strProjectionUniform, *p0);
            }
        }
    }
    m_pass->beginPass();
}

// --- CRDMaterial ---

CRDMaterial::CRDMaterial(const CRDMaterial& other) : CRenderData(other)
{
    // The items go through addDataItem, so the copied bounds are also joined with their
    // rectangles.
    m_rcBounds = other.m_rcBounds;
    addDataItems(other.m_items);
}

// Changes item 0, or creates it, and sets the bounds to that one rectangle, so it is meant for a
// material of at most one item.
void CRDMaterial::setPosition(const CRectangle& rect)
{
    if (m_items.getCount() == 0) {
        tagDataItem item;
        item.rect = rect;
        m_items.addItem(item);
    } else {
        // A changed copy replaces the item at the same index, which keeps its uv, its colour and
        // its place in the drawing order.
        tagDataItem item = m_items.getItem(0);
        item.rect = rect;
        m_items.deleteItem(0);
        m_items.insertItem(0, item);
    }
    m_rcBounds = rect;
}

void CRDMaterial::setUV(const CRectangleF& uv)
{
    // An item created here has no rectangle yet and the bounds stay as they are, so a new material
    // still needs setPosition before generateMesh builds anything.
    if (m_items.getCount() == 0) {
        tagDataItem item;
        item.uv = uv;
        m_items.addItem(item);
    } else {
        tagDataItem item = m_items.getItem(0);
        item.uv = uv;
        m_items.deleteItem(0);
        m_items.insertItem(0, item);
    }
}

bool CRDMaterial::isIntersect(const CRectangle& rect) const
{
    if (!m_rcBounds.isIntersect(rect)) {
        return false;
    }
    // The bounds may span gaps. Items (0, 0, 10, 10) and (90, 90, 10, 10) have bounds 100 wide and
    // high; a rect (40, 40, 10, 10) meets those bounds but neither item, so the result is false.
    for (unsigned int i = 0; i < m_items.getCount(); ++i) {
        if (m_items.getItem(i).rect.isIntersect(rect)) {
            return true;
        }
    }
    return false;
}

bool CRDMaterial::canMergeTogether(const CRDMaterial* other) const
{
    if (other == NULL || m_pass.getRaw() == NULL || other->getPass() == NULL) {
        return false;
    }
    return m_pass->getType() == other->getPass()->getType() &&
           m_pass->getTexture(F::SAM_TEXTURE) == other->getPass()->getTexture(F::SAM_TEXTURE);
}

void CRDMaterial::addDataItem(const CRectangle& rect, const CRectangleF& uv, unsigned int color)
{
    tagDataItem item;
    item.rect = rect;
    item.uv = uv;
    item.color = color;
    addDataItem(item);
}

void CRDMaterial::addDataItem(const tagDataItem& item)
{
    // If the list refuses the item, the bounds must not grow for it.
    if (!m_items.addItem(item)) {
        return;
    }
    // The count already includes the new item. The first one replaces empty bounds outright, so
    // the empty rectangle plays no part in the union.
    if (m_items.getCount() == 1 && m_rcBounds.isEmpty()) {
        m_rcBounds = item.rect;
    } else {
        m_rcBounds.add(item.rect);
    }
}

void CRDMaterial::addDataItems(const Array2<tagDataItem>& items)
{
    for (unsigned int i = 0; i < items.getCount(); ++i) {
        addDataItem(items.getItem(i));
    }
}

void CRDMaterial::clearItems()
{
    // With the bounds reset as well, generateMesh returns false until an item arrives, and that
    // item sets the bounds afresh.
    m_items.clear();
    m_rcBounds = CRectangle();
}

bool CRDMaterial::generateMesh(CCacheMesh* mesh)
{
    unsigned int format = formatOfKind(m_uiVertexKind);
    if (m_rcBounds.isEmpty() || format == 0) {
        return false;
    }
    unsigned int n = m_items.getCount();
    // Three items make one mesh of 12 vertices. Quad i takes slot i, so list order is drawing
    // order.
    CMeshModifier::buildQuadVertexData(mesh, format, n);
    CCacheMesh::tagVertex vertices[4];
    for (unsigned int i = 0; i < n; ++i) {
        constructQuad(m_items.getItem(i), vertices);
        CMeshModifier::fillQuadVertexData(mesh, i, vertices);
    }
    CMeshModifier::buildQuadIndexData(mesh, n);
    return true;
}

void CRDMaterial::preDraw(C2DRenderer* renderer)
{
    if (m_pass.getRaw() == NULL) {
        return;
    }
    C3DMatrix4* projection = renderer != NULL ? renderer->getProjectionMatrix(false) : NULL;
    if (projection != NULL) {
        m_pass->setParam(F::UNI_PROJECTION_MATRIX, *projection);
    }
    m_pass->beginPass();
}

} // namespace Tavrel
