// CFilterWaterRipple: the group seen through disturbed water. A height field on the CPU is
// disturbed where the record's first touch is, spreads and dies down; its slopes bend the texture
// coordinates of a grid that redraws the group's image. The fields persist while the filter lives.
// Render thread only.
#pragma once

#include <vector>

#include "glrender/CFilters.h"
#include "glrender/CRenderMeshPool.h"
#include "platform/framework/resource/CCacheMesh.h"

namespace Tavrel {

class CFilterWaterRipple : public CBaseFilter {
public:
    enum : unsigned int { COLUMNS = 80, ROWS = 48 };

    CFilterWaterRipple();
    virtual ~CFilterWaterRipple() {}

    virtual bool fromRenderFilter(CRenderGroup* group, const CRenderBaseFilter* record);
    virtual void flush(RendererList& renderers);
    virtual C2DRenderer* getRenderer() const { return m_renderer.getRaw(); }

    void initRipple();
    // A drop at (x, y) in the group's pixels; negative coordinates count as 0.
    void drop(float x, float y, float strength);
    // One step of the waves and the new texture coordinates.
    void updateRipple();

    // Cell (row i, column j) of the current field, 0..rows + 1 and 0..columns + 1 (the border).
    float getHeight(unsigned int i, unsigned int j) const { return m_current[i * (m_uiColumns + 2) + j]; }
    unsigned int getDropRadius() const { return m_uiRadius; }
    const CCacheMesh* getMesh() const { return m_mesh.getRaw(); }

    TAVREL_DECLARE_ALLOCATOR("CFilterWaterRipple")

private:
    int m_iX;
    int m_iY;
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    unsigned int m_uiColumns;
    unsigned int m_uiRows;
    unsigned int m_uiRadius;
    std::vector<float> m_shape;
    std::vector<float> m_current;
    std::vector<float> m_previous;
    ObjectPtr<CRDGeometry> m_geometry;
    ObjectPtr<CCacheMesh> m_mesh;
    // The uploaded grid, whether a step changed the grid's coordinates since, and whether they
    // are those of flat water.
    ObjectPtr<CCacheRenderMesh> m_renderMesh;
    bool m_bMoved;
    bool m_bFlatGrid;
    ObjectPtr<C2DRenderer> m_renderer;
};

} // namespace Tavrel
