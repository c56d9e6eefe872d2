// The Arabic presentation-form table behind CBidiRender::getRenderCharShape.
#pragma once

namespace Tavrel {

const wchar_t ARABIC_SHAPE_FIRST = 0x0621;
const wchar_t ARABIC_SHAPE_LAST = 0x06D3;
const unsigned int ARABIC_SHAPE_ROWS = ARABIC_SHAPE_LAST - ARABIC_SHAPE_FIRST + 1;

// Row r holds the isolated, final, initial and medial forms of ARABIC_SHAPE_FIRST + r.
extern const wchar_t g_arabicShapeTable[ARABIC_SHAPE_ROWS][4];

} // namespace Tavrel
