// CDemoScreen: building the demo tree and updating it for a frame.
#include "apps/tavrel-sim/CDemoScreen.h"

#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CPath.h"
#include "platform/framework/render/CRender3DScene.h"
#include "platform/framework/render/CRender3DViewport.h"
#include "platform/framework/render/CRenderBaseFilter.h"
#include "platform/framework/render/CRenderCanvas.h"
#include "platform/framework/render/CRenderEffect.h"
#include "platform/framework/render/CRenderGroup.h"
#include "platform/framework/render/CRenderImage.h"
#include "platform/framework/render/CRenderText.h"

namespace Tavrel {

namespace {

const wchar_t* const TAG = L"Tavrel";
const wchar_t* const FONT = L"DejaVu Sans";
const unsigned int WHITE = 0xFFFFFFFF;
const unsigned int GREY = 0xFFB0BEC5;
// The progress bar's track in the media tile.
const unsigned int PROGRESS_WIDTH = 144;
// Eight steps divide the 144 pixel track evenly, 18 pixels a step. A count that does not divide it
// makes update() round the bar's length down.
const unsigned int PROGRESS_STEPS = 8;

// The array has one slot for each button. With a larger BUTTON_COUNT and no new label, the last
// slot would be NULL and go to setText() as it is.
const wchar_t* const BUTTON_LABELS[CDemoScreen::BUTTON_COUNT] = {L"Prev", L"Play", L"Next"};

} // namespace

const wchar_t* const CDemoScreen::COVER_FILE = L"cover.png";
const wchar_t* const CDemoScreen::MASK_FILE = L"mask.png";
const wchar_t* const CDemoScreen::FADE_FILE = L"fade.png";

CDemoScreen::CDemoScreen() : m_owned(true), m_uiHighlighted(0), m_uiProgress(0)
{
    // The initialiser list leaves the view pointers unset, so clear() gives them their first
    // value. Without it, isBuilt() and build() would test an indeterminate m_pRoot.
    clear();
}

CDemoScreen::~CDemoScreen()
{
    m_owned.clear();
}

// Goes back to the state before build(). The views point into m_owned, so they must all be reset
// along with it, or they would dangle. A new view member needs a line here too. With m_pRoot NULL
// again, build() may be called once more.
void CDemoScreen::clear()
{
    m_owned.clear();
    m_pRoot = NULL;
    m_pStatusBar = NULL;
    m_pStateText = NULL;
    m_pClockText = NULL;
    m_pMediaTile = NULL;
    m_pMediaImage = NULL;
    m_pTrackText = NULL;
    m_pProgress = NULL;
    m_pTitle = NULL;
    m_pArabicTitle = NULL;
    m_pCover = NULL;
    m_pCoverImage = NULL;
    m_pCoverMask = NULL;
    m_pButtonRow = NULL;
    m_pReflection = NULL;
    for (unsigned int i = 0; i < BUTTON_COUNT; ++i) {
        m_pButtons[i] = NULL;
    }
    m_pGlassPanel = NULL;
    m_pGlass = NULL;
    m_pGauge = NULL;
    m_pCarView = NULL;
    m_pRipple = NULL;
    m_uiHighlighted = 0;
    m_uiProgress = 0;
}

template <class T>
T* CDemoScreen::keep(T* object)
{
    // NULL passes through, so a caller tests the result once for both a missing object and a list
    // that could not grow.
    if (object == NULL) {
        return NULL;
    }
    // Until the list takes the object, nobody owns it, so it is deleted here. The caller must go
    // on with the returned pointer and not the one it passed in.
    if (!m_owned.addItem(object)) {
        delete object;
        return NULL;
    }
    return object;
}

// Makes one line of text, owned by m_owned and attached to parent, and returns a view of it.
// Horizontal alignment is left to the caller, which sets it on the returned item.
CRenderText* CDemoScreen::makeText(CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h,
                                   const wchar_t* text, unsigned int fontSize, unsigned int color)
{
    CRenderText* item = keep(new CRenderText());
    // When addChild() fails, the item is already in m_owned and is freed with the rest by clear().
    // Deleting it here would free it twice.
    if (item == NULL || !parent->addChild(item)) {
        return NULL;
    }
    item->setPosition(x, y);
    item->setSize(w, h);
    item->setText(text);
    item->setFontName(FONT);
    item->setFontSize(fontSize);
    item->setColor(color);
    item->setVerticalLayout(CRenderText::VERTICAL_CENTER);
    return item;
}

// Runs assemble(), which calls assembleGLParts() at its end, and then fills in the first frame. A
// second call returns false and leaves the existing tree as it is.
bool CDemoScreen::build(const String& mediaFolder)
{
    if (m_pRoot != NULL) {
        return false;
    }
    // A failed assembly may stop halfway with some views set. Clearing everything keeps the rule
    // that the other methods rely on: when m_pRoot is set, the whole tree exists.
    if (!assemble(mediaFolder)) {
        CLog::error2(TAG, L"CDemoScreen::build: out of memory");
        clear();
        return false;
    }
    // The first frame shows "(no state)", highlights button 0 and sets the progress to 1 of 8. As
    // clear() left m_uiProgress at 0 and progress is at least 1, the bar and the gauge are sure to
    // be filled here.
    update(L"", L"00:00:00", 0);
    return true;
}

// Returns false at the first item that cannot be made or attached, and leaves the cleaning up to
// build(). The root comes first because the other parts hang below it.
bool CDemoScreen::assemble(const String& mediaFolder)
{
    String cover = CPath::generateAbsolutePath(mediaFolder, COVER_FILE);
    String mask = CPath::generateAbsolutePath(mediaFolder, MASK_FILE);

    // The root is a plain group: its children are drawn straight into the frame.
    m_pRoot = keep(new CRenderGroup());
    if (m_pRoot == NULL) {
        return false;
    }
    m_pRoot->setSize(WIDTH, HEIGHT);
    m_pRoot->setBackgroundColor(0xFF101820);

    // Status bar: the HMI state on the left, the clock on the right.
    m_pStatusBar = keep(new CRenderGroup());
    if (m_pStatusBar == NULL || !m_pRoot->addChild(m_pStatusBar)) {
        return false;
    }
    m_pStatusBar->setSize(WIDTH, 40);
    m_pStatusBar->setBackgroundColor(0xFF1E2A38);
    m_pStateText = makeText(m_pStatusBar, 16, 0, 360, 40, L"", 20, WHITE);
    // The text starts at 800 - 216 = 584 and is 200 wide, so it ends at 784, 16 pixels from the
    // right edge, like the state text's margin on the left.
    m_pClockText = makeText(m_pStatusBar, WIDTH - 216, 0, 200, 40, L"", 20, WHITE);
    if (m_pStateText == NULL || m_pClockText == NULL) {
        return false;
    }
    m_pClockText->setHorizontalLayout(CRenderText::HORIZONTAL_RIGHT);

    // Media tile: the cover fitted into a square, the track and its progress.
    m_pMediaTile = keep(new CRenderGroup());
    if (m_pMediaTile == NULL || !m_pRoot->addChild(m_pMediaTile)) {
        return false;
    }
    m_pMediaTile->setPosition(24, 64);
    m_pMediaTile->setSize(360, 200);
    m_pMediaTile->setBackgroundColor(0xFF243447);
    m_pMediaImage = keep(new CRenderImage());
    if (m_pMediaImage == NULL || !m_pMediaTile->addChild(m_pMediaImage)) {
        return false;
    }
    m_pMediaImage->setPosition(16, 16);
    // 16 + 168 + 16 fills the tile's height of 200. The picture ends at x = 184, and the texts and
    // the bar start at 200 and end at 344, which leaves 16 pixels on each side of them.
    m_pMediaImage->setSize(168, 168);
    m_pMediaImage->setImage(cover, -1);
    m_pMediaImage->setLayout(CRenderImage::LAYOUT_FIT);
    m_pTrackText = makeText(m_pMediaTile, 200, 24, 144, 32, L"Track 1", 20, WHITE);
    // The album line is not changed after this, so it has no member; m_owned alone keeps track of
    // it.
    CRenderText* album = makeText(m_pMediaTile, 200, 60, 144, 28, L"Desk Sessions", 16, GREY);
    m_pProgress = keep(new CRenderCanvas());
    if (m_pTrackText == NULL || album == NULL || m_pProgress == NULL || !m_pMediaTile->addChild(m_pProgress)) {
        return false;
    }
    m_pProgress->setPosition(200, 160);
    m_pProgress->setSize(PROGRESS_WIDTH, 8);
    m_pProgress->setBackgroundColor(0xFF3B4B5E);

    // Titles: English left to right, Arabic right to left.
    m_pTitle = makeText(m_pRoot, 408, 64, 368, 44, L"Now Playing", 30, WHITE);
    m_pArabicTitle = makeText(m_pRoot, 408, 112, 368, 44, L"\x064A\x0639\x0645\x0644 \x0627\x0644\x0622\x0646", 30,
                              WHITE);
    if (m_pTitle == NULL || m_pArabicTitle == NULL) {
        return false;
    }
    m_pArabicTitle->setBiDiMode(CRenderText::BIDI_MODE_RTL);
    m_pArabicTitle->setHorizontalLayout(CRenderText::HORIZONTAL_RIGHT);

    // The album cover through a round mask (a group with a filter is drawn through its bitmap).
    m_pCover = keep(new CRenderGroup());
    m_pCoverImage = keep(new CRenderImage());
    m_pCoverMask = keep(new CRenderFltMask());
    // The NULL tests stand before the calls that use the pointers, and || stops at the first
    // failure, so no NULL is attached or dereferenced.
    if (m_pCover == NULL || m_pCoverImage == NULL || m_pCoverMask == NULL || !m_pRoot->addChild(m_pCover) ||
        !m_pCover->addChild(m_pCoverImage) || !m_pCover->addFilter(m_pCoverMask)) {
        return false;
    }
    m_pCover->setPosition(24, 288);
    m_pCover->setSize(160, 160);
    m_pCoverImage->setSize(160, 160);
    m_pCoverImage->setImage(cover, -1);
    m_pCoverImage->setLayout(CRenderImage::LAYOUT_FILL);
    m_pCoverMask->setImage(mask, -1);

    // The button row, cached, with a reflection below it.
    m_pButtonRow = keep(new CRenderGroup());
    m_pReflection = keep(new CRenderFltReflection());
    if (m_pButtonRow == NULL || m_pReflection == NULL || !m_pRoot->addChild(m_pButtonRow) ||
        !m_pButtonRow->addFilter(m_pReflection)) {
        return false;
    }
    m_pButtonRow->setPosition(408, 300);
    m_pButtonRow->setSize(368, 64);
    m_pButtonRow->setCacheRequest(true);
    m_pButtonRow->setCache(true);
    m_pReflection->setReflectionHeight(24);
    m_pReflection->setImage(CPath::generateAbsolutePath(mediaFolder, FADE_FILE), -1);
    for (unsigned int i = 0; i < BUTTON_COUNT; ++i) {
        // Buttons start at 0, 128 and 256 and are 112 wide, so the gaps are 16 and the last one
        // ends at 368, the row's width. Another BUTTON_COUNT needs a new spacing or a wider row.
        m_pButtons[i] = makeText(m_pButtonRow, static_cast<int>(i * 128), 0, 112, 64, BUTTON_LABELS[i], 22, WHITE);
        if (m_pButtons[i] == NULL) {
            return false;
        }
        m_pButtons[i]->setHorizontalLayout(CRenderText::HORIZONTAL_CENTER);
        m_pButtons[i]->setBackgroundColor(BUTTON_COLOR);
    }
    return assembleGLParts();
}

// Must run after the root and the media tile exist, since it attaches to both without testing
// them. A failure here makes build() drop the whole tree, not just these parts.
bool CDemoScreen::assembleGLParts()
{
    // Water ripples on the media tile, raised where it is touched.
    m_pRipple = keep(new CRenderFltWaterRipple());
    if (m_pRipple == NULL || !m_pMediaTile->addFilter(m_pRipple)) {
        return false;
    }
    m_pRipple->setDropRadius(3);

    // A frosted-glass panel right of the cover: stripes blurred behind a label.
    m_pGlassPanel = keep(new CRenderGroup());
    m_pGlass = keep(new CRenderFltGlass());
    if (m_pGlassPanel == NULL || m_pGlass == NULL || !m_pRoot->addChild(m_pGlassPanel) || !m_pGlassPanel->addFilter(m_pGlass)) {
        return false;
    }
    m_pGlassPanel->setPosition(200, 288);
    m_pGlassPanel->setSize(184, 72);
    m_pGlassPanel->setBackgroundColor(0xFF2E4057);
    for (int i = 0; i < 6; ++i) {
        CRenderGroup* stripe = keep(new CRenderGroup());
        if (stripe == NULL || !m_pGlassPanel->addChild(stripe)) {
            return false;
        }
        // The stripes start at 8, 38 and so on up to 158. The last ends at 172, inside the panel's
        // width of 184.
        stripe->setPosition(8 + i * 30, 8);
        stripe->setSize(14, 56);
        stripe->setBackgroundColor(i % 2 == 0 ? 0xFF3A7BD5 : 0xFFE0E0E0);
    }
    m_pGlass->setBlurStrength(30);

    // An arc gauge: three quarters of a ring, filled up to the media progress.
    m_pGauge = keep(new CRenderEffect());
    if (m_pGauge == NULL || !m_pRoot->addChild(m_pGauge)) {
        return false;
    }
    m_pGauge->setPosition(200, 376);
    m_pGauge->setSize(88, 88);

    // A small car in a 3D viewport: a body and a cabin (cubes) on four wheels (spheres), lit from
    // the front left.
    m_pCarView = keep(new CRender3DViewport());
    // Camera, scene, car and light have no members of their own. They stay alive through m_owned
    // for as long as the viewport that shows them.
    CRender3DCamera* camera = keep(new CRender3DCamera());
    CRender3DScene* scene = keep(new CRender3DScene());
    CRender3DGroup* car = keep(new CRender3DGroup());
    CRender3DLight* light = keep(new CRender3DLight());
    if (m_pCarView == NULL || camera == NULL || scene == NULL || car == NULL || light == NULL || !m_pRoot->addChild(m_pCarView) ||
        !scene->addLight(light)) {
        return false;
    }
    m_pCarView->setPosition(296, 376);
    m_pCarView->setSize(88, 88);
    C3DMatrix4 view;
    view.makeLookAt(C3DVector3(2.5f, 2.0f, 4.0f), C3DVector3(0.0f, 0.2f, 0.0f), C3DVector3(0.0f, 1.0f, 0.0f));
    C3DMatrix4 projection;
    // A field of view of 45 degrees with an aspect of 1, which fits the square 88 by 88 viewport;
    // change them together. The eye is about 5 units from its target, well between the near plane
    // at 0.5 and the far plane at 50.
    projection.makePerspective(3.14159265f / 4.0f, 1.0f, 0.5f, 50.0f);
    camera->setViewMatrix(view);
    camera->setProjectionMatrix(projection);
    camera->setViewportSize(88, 88);
    scene->setCamera(camera);
    scene->setRootGroup(car);
    scene->setAmbientColor(0xFF404040);
    light->setType(CRender3DLight::TYPE_PARALLEL);
    light->setDirection(C3DVector3(0.6f, 0.8f, 0.5f));
    struct tagPart {
        int kind;  // 2 cube, 4 sphere
        // For a cube, w, h and d are its sides. A sphere takes w as its radius and ignores h and
        // d. x, y and z are the part's offset.
        float w, h, d, x, y, z;
        unsigned int colour;
    };
    // The wheels' z of plus or minus 0.55 is half the body's depth of 1.1, so a change to the
    // depth should move them too.
    const tagPart parts[] = {{2, 2.4f, 0.5f, 1.1f, 0.0f, 0.35f, 0.0f, 0xFFC62828},
                             {2, 1.2f, 0.45f, 1.0f, -0.15f, 0.8f, 0.0f, 0xFFE0E0E0},
                             {4, 0.25f, 0, 0, 0.75f, 0.1f, 0.55f, 0xFF202020},
                             {4, 0.25f, 0, 0, -0.75f, 0.1f, 0.55f, 0xFF202020},
                             {4, 0.25f, 0, 0, 0.75f, 0.1f, -0.55f, 0xFF202020},
                             {4, 0.25f, 0, 0, -0.75f, 0.1f, -0.55f, 0xFF202020}};
    for (const tagPart& part : parts) {
        CRender3DEntity* entity = keep(new CRender3DEntity());
        CRender3DSubEntity* sub = keep(new CRender3DSubEntity());
        if (entity == NULL || sub == NULL || !car->addChild(entity) || !entity->addSubEntity(sub)) {
            return false;
        }
        entity->setScene(scene);
        entity->setShapeKind(part.kind);
        if (part.kind == 2) {
            CRender3DEntity::tagCubeParam cube;
            cube.fWidth = part.w;
            cube.fHeight = part.h;
            cube.fDepth = part.d;
            entity->setCubeParam(cube);
        } else {
            CRender3DEntity::tagSphereParam sphere;
            sphere.uiSegments = 12;
            sphere.fRadius = part.w;
            entity->setSphereParam(sphere);
        }
        C3DMatrix4 at;
        // Each part is only shifted, not turned or scaled; its size comes from the shape
        // parameters.
        at.makeTrans(part.x, part.y, part.z);
        entity->setWorldMatrix(at);
        sub->setColor(part.colour);
        sub->setMaterial(part.colour, part.colour, 0xFF606060, 0);
        sub->setShininess(16.0f);
        sub->setLighting(true);
    }
    m_pCarView->setScene(scene);
    return true;
}

// Does nothing while there is no tree. A press hands x and y to the ripple filter unchanged, and
// lifting the finger clears all its cursors.
void CDemoScreen::touch(int x, int y, bool down)
{
    if (m_pRipple == NULL) {
        return;
    }
    if (down) {
        m_pRipple->setCursor(CCursor(0, x, y, 0, 0, CCursor::TYPE_PRESS, 0));
    } else {
        m_pRipple->clearCursors();
    }
}

void CDemoScreen::update(const String& stateName, const String& clock, unsigned int frame)
{
    // This one test covers every view used below, because build() never leaves a partial tree
    // behind.
    if (m_pRoot == NULL) {
        return;
    }
    // CRenderText's setters do not notify: the owner tells the cache data.
    String state = stateName.isEmpty() ? String(L"(no state)") : stateName;
    // Text that has not changed is skipped, so the cached drawing is not told of a change for
    // nothing.
    if (state != m_pStateText->getText()) {
        m_pStateText->setText(state);
        m_pStateText->notifyContentChanged();
    }
    if (clock != m_pClockText->getText()) {
        m_pClockText->setText(clock);
        m_pClockText->notifyContentChanged();
    }

    unsigned int highlighted = frame % BUTTON_COUNT;
    for (unsigned int i = 0; i < BUTTON_COUNT; ++i) {
        m_pButtons[i]->setBackgroundColor(i == highlighted ? BUTTON_HIGHLIGHT_COLOR : BUTTON_COLOR);
    }
    m_uiHighlighted = highlighted;

    // Runs from 1 to 8 and is never 0, so the bar always has some length. Frame 7 gives 8 on Track
    // 1, and frame 8 gives 1 on Track 2.
    unsigned int progress = 1 + frame % PROGRESS_STEPS;
    // The bar and the gauge show the same value, so both are rebuilt only when it changes, or when
    // the canvas holds no elements.
    if (progress != m_uiProgress || m_pProgress->getElementCount() == 0) {
        m_uiProgress = progress;
        String track = String(L"Track ") + String::toString(1 + frame / PROGRESS_STEPS);
        if (track != m_pTrackText->getText()) {
            m_pTrackText->setText(track);
            m_pTrackText->notifyContentChanged();
        }
        Array2<CPoint> bar;
        // The last column is inclusive, hence the - 1: progress 3 gives 144 * 3 / 8 - 1 = 53,
        // columns 0 to 53, and progress 8 gives 143.
        int end = static_cast<int>(PROGRESS_WIDTH * progress / PROGRESS_STEPS) - 1;
        // One zigzag line fills the bar: each pass runs right along row y and back along row y +
        // 1, so four passes cover the canvas's 8 rows.
        for (int y = 0; y < 8; y += 2) {
            bar.addItem(CPoint(0, y));
            bar.addItem(CPoint(end, y));
            bar.addItem(CPoint(end, y + 1));
            bar.addItem(CPoint(0, y + 1));
        }
        // Without this the bars would pile up, and the full bar of one track would still show
        // under the short bar of the next.
        m_pProgress->clearElements();
        m_pProgress->addPolyline(bar, 0xFF3A7BD5, false);

        CRenderEffect::tagArcProgressBar arc;
        // The centre is half of the gauge's 88 pixels, and the radius of 40 leaves 4 pixels to the
        // edge. All three must follow a change of its size.
        arc.iCenterX = 44;
        arc.iCenterY = 44;
        arc.uiRadius = 40;
        arc.uiThickness = 10;
        arc.fStartAngle = 135.0f;
        // 405 - 135 is 270 degrees, three quarters of a circle. The end lies beyond 360 so that it
        // stays greater than the start.
        arc.fEndAngle = 405.0f;
        arc.iMinimum = 0;
        arc.iMaximum = static_cast<int>(PROGRESS_STEPS);
        arc.iValue = static_cast<int>(progress);
        arc.uiBarColor = 0xFF3A7BD5;
        m_pGauge->setArcProgressBar(arc);
    }
}

} // namespace Tavrel
