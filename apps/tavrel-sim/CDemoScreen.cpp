// CDemoScreen: building the demo tree and updating it for a frame.
#include "apps/tavrel-sim/CDemoScreen.h"

#include "platform/framework/base/CLog.h"
#include "platform/framework/io/CPath.h"
#include "platform/framework/render/CRenderBaseFilter.h"
#include "platform/framework/render/CRenderCanvas.h"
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
const unsigned int PROGRESS_STEPS = 8;

const wchar_t* const BUTTON_LABELS[CDemoScreen::BUTTON_COUNT] = {L"Prev", L"Play", L"Next"};

} // namespace

const wchar_t* const CDemoScreen::COVER_FILE = L"cover.png";
const wchar_t* const CDemoScreen::MASK_FILE = L"mask.png";
const wchar_t* const CDemoScreen::FADE_FILE = L"fade.png";

CDemoScreen::CDemoScreen() : m_owned(true), m_uiHighlighted(0), m_uiProgress(0)
{
    clear();
}

CDemoScreen::~CDemoScreen()
{
    m_owned.clear();
}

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
    m_uiHighlighted = 0;
    m_uiProgress = 0;
}

template <class T>
T* CDemoScreen::keep(T* object)
{
    if (object == NULL) {
        return NULL;
    }
    if (!m_owned.addItem(object)) {
        delete object;
        return NULL;
    }
    return object;
}

CRenderText* CDemoScreen::makeText(CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h,
                                   const wchar_t* text, unsigned int fontSize, unsigned int color)
{
    CRenderText* item = keep(new CRenderText());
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

bool CDemoScreen::build(const String& mediaFolder)
{
    if (m_pRoot != NULL) {
        return false;
    }
    if (!assemble(mediaFolder)) {
        CLog::error2(TAG, L"CDemoScreen::build: out of memory");
        clear();
        return false;
    }
    update(L"", L"00:00:00", 0);
    return true;
}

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
    m_pMediaImage->setSize(168, 168);
    m_pMediaImage->setImage(cover, -1);
    m_pMediaImage->setLayout(CRenderImage::LAYOUT_FIT);
    m_pTrackText = makeText(m_pMediaTile, 200, 24, 144, 32, L"Track 1", 20, WHITE);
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
        m_pButtons[i] = makeText(m_pButtonRow, static_cast<int>(i * 128), 0, 112, 64, BUTTON_LABELS[i], 22, WHITE);
        if (m_pButtons[i] == NULL) {
            return false;
        }
        m_pButtons[i]->setHorizontalLayout(CRenderText::HORIZONTAL_CENTER);
        m_pButtons[i]->setBackgroundColor(BUTTON_COLOR);
    }
    return true;
}

void CDemoScreen::update(const String& stateName, const String& clock, unsigned int frame)
{
    if (m_pRoot == NULL) {
        return;
    }
    // CRenderText's setters do not notify: the owner tells the cache data.
    String state = stateName.isEmpty() ? String(L"(no state)") : stateName;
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

    unsigned int progress = 1 + frame % PROGRESS_STEPS;
    if (progress != m_uiProgress || m_pProgress->getElementCount() == 0) {
        m_uiProgress = progress;
        String track = String(L"Track ") + String::toString(1 + frame / PROGRESS_STEPS);
        if (track != m_pTrackText->getText()) {
            m_pTrackText->setText(track);
            m_pTrackText->notifyContentChanged();
        }
        Array2<CPoint> bar;
        int end = static_cast<int>(PROGRESS_WIDTH * progress / PROGRESS_STEPS) - 1;
        for (int y = 0; y < 8; y += 2) {
            bar.addItem(CPoint(0, y));
            bar.addItem(CPoint(end, y));
            bar.addItem(CPoint(end, y + 1));
            bar.addItem(CPoint(0, y + 1));
        }
        m_pProgress->clearElements();
        m_pProgress->addPolyline(bar, 0xFF3A7BD5, false);
    }
}

} // namespace Tavrel
