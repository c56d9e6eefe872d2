// CDemoScreen: the head unit's demo screen (800 x 480) as a render tree built in code: a status
// bar with the HMI state and a clock, a media tile, an English and an Arabic title, a masked album
// cover and a button row with a reflection. It owns every item and filter record it makes.
#pragma once

#include "containers/Array.h"
#include "platform/framework/base/String.h"

namespace Tavrel {

class CRender3DViewport;
class CRenderCanvas;
class CRenderEffect;
class CRenderFltGlass;
class CRenderFltWaterRipple;
class CRenderFltMask;
class CRenderFltReflection;
class CRenderGroup;
class CRenderImage;
class CRenderItem;
class CRenderText;

class CDemoScreen {
public:
    static constexpr unsigned int WIDTH = 800;
    static constexpr unsigned int HEIGHT = 480;
    static constexpr unsigned int BUTTON_COUNT = 3;
    // The pictures it shows, in the media folder.
    static const wchar_t* const COVER_FILE;  // "cover.png"
    static const wchar_t* const MASK_FILE;   // "mask.png"
    static const wchar_t* const FADE_FILE;   // "fade.png", laid over the reflection

    CDemoScreen();
    // Deletes every item and filter record (each leaves its group by itself).
    ~CDemoScreen();

    // Builds the tree once; the images are read from mediaFolder when an engine draws them. False,
    // with no tree, when memory runs out or it is built already.
    bool build(const String& mediaFolder);
    bool isBuilt() const { return m_pRoot != NULL; }

    // The HMI state's name and the clock in the status bar; frame picks the highlighted button
    // and the progress of the media tile. Nothing before build.
    void update(const String& stateName, const String& clock, unsigned int frame);

    // NULL before build.
    CRenderGroup* getRoot() const { return m_pRoot; }
    CRenderGroup* getStatusBar() const { return m_pStatusBar; }
    CRenderText* getStateText() const { return m_pStateText; }
    CRenderText* getClockText() const { return m_pClockText; }
    CRenderGroup* getMediaTile() const { return m_pMediaTile; }
    CRenderImage* getMediaImage() const { return m_pMediaImage; }
    CRenderCanvas* getProgress() const { return m_pProgress; }
    CRenderText* getTitle() const { return m_pTitle; }
    CRenderText* getArabicTitle() const { return m_pArabicTitle; }
    CRenderGroup* getCover() const { return m_pCover; }
    CRenderFltMask* getCoverMask() const { return m_pCoverMask; }
    CRenderGroup* getButtonRow() const { return m_pButtonRow; }
    CRenderFltReflection* getReflection() const { return m_pReflection; }
    CRenderText* getButton(unsigned int index) const { return index < BUTTON_COUNT ? m_pButtons[index] : NULL; }
    // Drawn by the GL engine alone: a frosted-glass panel, an arc progress gauge, a small lit car in
    // a 3D viewport, and water ripples on the media tile where it is touched.
    CRenderGroup* getGlassPanel() const { return m_pGlassPanel; }
    CRenderFltGlass* getGlass() const { return m_pGlass; }
    CRenderEffect* getGauge() const { return m_pGauge; }
    CRender3DViewport* getCarView() const { return m_pCarView; }
    CRenderFltWaterRipple* getRipple() const { return m_pRipple; }
    // A finger on the screen at (x, y) (down), or lifted; the media tile's water ripple follows it.
    void touch(int x, int y, bool down);
    unsigned int getHighlightedButton() const { return m_uiHighlighted; }

    // Background of a button, and of the highlighted one.
    static constexpr unsigned int BUTTON_COLOR = 0xFF2E4057;
    static constexpr unsigned int BUTTON_HIGHLIGHT_COLOR = 0xFF3A7BD5;

private:
    CDemoScreen(const CDemoScreen&);
    CDemoScreen& operator=(const CDemoScreen&);

    // Keeps object for deletion; false (object deleted) when the list cannot grow.
    template <class T>
    T* keep(T* object);
    CRenderText* makeText(CRenderGroup* parent, int x, int y, unsigned int w, unsigned int h, const wchar_t* text,
                          unsigned int fontSize, unsigned int color);
    bool assemble(const String& mediaFolder);
    bool assembleGLParts();
    void clear();

    Array<Object> m_owned;  // owning: every item and filter record, in creation order
    CRenderGroup* m_pRoot;  // the rest are views into m_owned
    CRenderGroup* m_pStatusBar;
    CRenderText* m_pStateText;
    CRenderText* m_pClockText;
    CRenderGroup* m_pMediaTile;
    CRenderImage* m_pMediaImage;
    CRenderText* m_pTrackText;
    CRenderCanvas* m_pProgress;
    CRenderText* m_pTitle;
    CRenderText* m_pArabicTitle;
    CRenderGroup* m_pCover;
    CRenderImage* m_pCoverImage;
    CRenderFltMask* m_pCoverMask;
    CRenderGroup* m_pButtonRow;
    CRenderFltReflection* m_pReflection;
    CRenderText* m_pButtons[BUTTON_COUNT];
    CRenderGroup* m_pGlassPanel;
    CRenderFltGlass* m_pGlass;
    CRenderEffect* m_pGauge;
    CRender3DViewport* m_pCarView;
    CRenderFltWaterRipple* m_pRipple;
    unsigned int m_uiHighlighted;
    unsigned int m_uiProgress;
};

} // namespace Tavrel
