// Shared fixture of the gadget tests: a decorated frame on the offscreen
// platform with a tool bar of flat buttons, a status bar with one pane and
// the key indicators, and a client window whose handlers and enablers the
// tests steer. Glyphs and hints come from test resources.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "applicat.h"
#include "decframe.h"
#include "gadgets.h"
#include "gadgetwi.h"
#include "resdata.h"
#include "statusba.h"
#include "testseam.h"
#include "window.h"

namespace gadgettest {

// Command ids of the buttons.
const int kCmdA = 100;        // command button with a grey glyph
const int kCmdToggle = 101;   // non-exclusive toggle
const int kCmdNoGrey = 102;   // no grey glyph resource
const int kCmdNoRoute = 103;  // no handler anywhere: disabled
const int kLogo = 206;
const int kPane = 900;

// 0x00rrggbb of a system colour, as the backing image reports it.
inline uint32 SysPixel(int index)
{
    const COLORREF c = GetSysColor(index);
    return (uint32)GetRValue(c) << 16 | (uint32)GetGValue(c) << 8 | GetBValue(c);
}
constexpr uint32 kRed = 0xFF0000;
constexpr uint32 kBlack = 0x000000;

// 16 x 16 glyphs: an 8 x 8 square at (4, 4) on the standard light grey;
// red in the colour glyph, dark grey in the grey one.
#define GLYPH_ROWS(c)                                                                             \
    "                ", "                ", "                ", "                ",              \
        "    " c c c c c c c c "    ", "    " c c c c c c c c "    ", "    " c c c c c c c c "    ", \
        "    " c c c c c c c c "    ", "    " c c c c c c c c "    ", "    " c c c c c c c c "    ", \
        "    " c c c c c c c c "    ", "    " c c c c c c c c "    ", "                ",            \
        "                ", "                ", "                "
inline const char* const kColourXpm[] = {"16 16 2 1", "  c #C0C0C0", "r c #FF0000", GLYPH_ROWS("r")};
inline const char* const kGreyXpm[] = {"16 16 2 1", "  c #C0C0C0", "g c #808080", GLYPH_ROWS("g")};
#undef GLYPH_ROWS
// The logo: 4 x 2, blue.
inline const char* const kLogoXpm[] = {"4 2 1 1", "b c #0000FF", "bbbb", "bbbb"};

inline const PwImageData kColour{kColourXpm, 0, 0};
inline const PwImageData kGrey{kGreyXpm, 0, 0};
inline const PwImageData kLogoImage{kLogoXpm, 0, 0};

inline const PwResource kTestResources[] = {
    {PW_RT_BITMAP, kCmdA, nullptr, &kColour, sizeof kColour},
    {PW_RT_BITMAP, kCmdA + 1000, nullptr, &kGrey, sizeof kGrey},
    {PW_RT_BITMAP, kCmdToggle, nullptr, &kColour, sizeof kColour},
    {PW_RT_BITMAP, kCmdToggle + 1000, nullptr, &kGrey, sizeof kGrey},
    {PW_RT_BITMAP, kCmdNoGrey, nullptr, &kColour, sizeof kColour},
    {PW_RT_BITMAP, kCmdNoRoute, nullptr, &kColour, sizeof kColour},
    {PW_RT_BITMAP, kCmdNoRoute + 1000, nullptr, &kGrey, sizeof kGrey},
    {PW_RT_BITMAP, kLogo, nullptr, &kLogoImage, sizeof kLogoImage},
    {0, 0, nullptr, nullptr, 0},
};

// Hints of the string table, installed through the string loader.
inline std::map<uint, std::string>& Strings()
{
    static std::map<uint, std::string> s;
    return s;
}
inline int TestStringLoader(HINSTANCE, uint id, char* buffer, int size)
{
    auto it = Strings().find(id);
    if (it == Strings().end() || size <= 0)
        return 0;
    const int n = std::min((int)it->second.size(), size - 1);
    it->second.copy(buffer, (size_t)n);
    buffer[n] = 0;
    return n;
}

// The client: counts commands; its enablers do what the test says.
class TClient : public TWindow {
public:
    TClient() : TWindow(nullptr, "client") {}
    const char* GetClassName() override { return "TGadgetTestClient"; }

    void CmA() { ++CountA; }
    void CmToggle() { ++CountToggle; }
    void CmNoGrey() { ++CountNoGrey; }
    void CeA(TCommandEnabler& ce) { ce.Enable(EnableA); }
    void CeToggle(TCommandEnabler& ce)
    {
        ce.SetCheck(ToggleMixed ? TCommandEnabler::Indeterminate
                    : ToggleOn  ? TCommandEnabler::Checked
                                : TCommandEnabler::Unchecked);
    }
    void CePane(TCommandEnabler& ce) { ce.SetText(PaneText.c_str()); }

    int CountA = 0, CountToggle = 0, CountNoGrey = 0;
    bool EnableA = true;
    bool ToggleOn = false;
    bool ToggleMixed = false;
    std::string PaneText = "Line 1";

    DECLARE_RESPONSE_TABLE(TClient);
};

class GadgetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the idle processing once, as when the queue empties.
    void Idle()
    {
        PwTestApp().IdleAction(0);
        PwProcessEvents();
    }
    // Repaints everything now.
    void Repaint()
    {
        for (TWindow* w : {(TWindow*)Bar, (TWindow*)Status, (TWindow*)Frame})
            w->Invalidate(true);
        PwProcessEvents();
    }
    TIEButtonGadget* Button(int id) { return dynamic_cast<TIEButtonGadget*>(Bar->GadgetWithId(id)); }
    // A pixel of a gadget, in gadget coordinates.
    uint32 Pixel(const TGadget* g, int x, int y)
    {
        return PwGetWindowPixel(g->GetGadgetWindow()->HWindow, g->GetBounds().left + x, g->GetBounds().top + y);
    }
    // Every pixel of a gadget.
    std::vector<uint32> Pixels(const TGadget* g)
    {
        std::vector<uint32> v;
        const TRect& b = g->GetBounds();
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                v.push_back(Pixel(g, x, y));
        return v;
    }
    static int CountOf(const std::vector<uint32>& v, uint32 c) { return (int)std::count(v.begin(), v.end(), c); }
    // Mouse input to the tool bar at a point of a gadget.
    void Mouse(uint msg, const TGadget* g, int x, int y, uint mods = 0)
    {
        PwInputMouse(Bar->HWindow, msg, g->GetBounds().left + x, g->GetBounds().top + y, mods);
    }
    std::string MessageText() { return Status->GetMessageText(); }

    TDecoratedFrame* Frame = nullptr;
    TClient* Client = nullptr;
    TFancyControlBar* Bar = nullptr;
    TStatusBar* Status = nullptr;
    TNTextGadget* Pane = nullptr;
    TTextGadget* Spacer = nullptr;
    TBitmapGadget* Logo = nullptr;
    TSeparatorBar* Separator = nullptr;
};

} // namespace gadgettest
