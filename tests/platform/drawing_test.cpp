// Backing image, device contexts, fonts, text and inversion.
#include <cstring>
#include <string>

#include "pwfixture.h"

namespace {

// Values compared with what Px reads back. Parts of the window that no test has drawn on read as
// kWhite.
const uint32 kWhite = 0xFFFFFF;
const uint32 kBlack = 0x000000;

// Each test gets its own window with a 200 by 100 client area, and the rectangles and pixel
// positions in the tests are relative to it.
class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Win = MakeRecWindow(200, 100);
    // A fatal failure here makes gtest skip the test body but still run TearDown.
    ASSERT_TRUE(Win->HWindow);
  }
  void TearDown() override { delete Win; }
  uint32 Px(int x, int y) { return PwGetWindowPixel(Win->HWindow, x, y); }
  TRecWindow* Win = nullptr;
};

TEST_F(DrawingTest, FirstPaintCoversClientWithErase) {
  EXPECT_GE(Win->Paints, 1);
  EXPECT_EQ(Win->LastPaint, TRect(0, 0, 200, 100));
  EXPECT_TRUE(PwGetUpdateRects(Win->HWindow).empty());
  EXPECT_EQ(Win->GetClientRect(), TRect(0, 0, 200, 100));
}

TEST_F(DrawingTest, InvalidateAccumulatesAndPaintsOnlyThat) {
  // Set after the first paint, so red shows only where a later paint reaches.
  Win->Background = TColor(255, 0, 0);
  PwClearInvalidationLog(Win->HWindow);
  Win->InvalidateRect(TRect(10, 10, 20, 20), false);
  Win->InvalidateRect(TRect(30, 10, 40, 20), true);
  auto rects = PwGetUpdateRects(Win->HWindow);
  // The rectangles are 10 pixels apart and must stay separate, not grow into one bounding box.
  ASSERT_EQ(rects.size(), 2u);
  // One request with erase is enough to set the flag for the whole pending update, while the log
  // keeps the flag of each request.
  EXPECT_TRUE(PwGetUpdateErase(Win->HWindow));
  auto log = PwGetInvalidationLog(Win->HWindow);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].Rect, TRect(10, 10, 20, 20));
  EXPECT_FALSE(log[0].Erase);
  EXPECT_TRUE(log[1].Erase);
  Win->UpdateWindow();
  EXPECT_TRUE(PwGetUpdateRects(Win->HWindow).empty());
  // The paint DC is clipped to the update region: the gap between stays white.
  EXPECT_EQ(Px(15, 15), 0xFF0000u);  // pixels read as 0x00rrggbb
}

TEST_F(DrawingTest, PaintDCClipsToUpdateRegion) {
  Win->Background = TColor(0, 0, 255);
  Win->InvalidateRect(TRect(10, 10, 20, 20), false);
  Win->InvalidateRect(TRect(30, 10, 40, 20), false);
  Win->UpdateWindow();
  EXPECT_EQ(Px(15, 15), 0x0000FFu);
  EXPECT_EQ(Px(35, 15), 0x0000FFu);
  // x = 25 lies between the two rectangles but inside their bounding box, so white here shows the
  // clip follows the region itself.
  EXPECT_EQ(Px(25, 15), kWhite);
  EXPECT_EQ(Px(5, 5), kWhite);
}

TEST_F(DrawingTest, InvertRectIsExactXorAndClientDCDrawsAnyTime) {
  {
    TClientDC dc(Win->HWindow);
    TBrush b(TColor(0x12, 0x34, 0x56));
    dc.FillRect(TRect(0, 0, 50, 50), b);
    dc.InvertRect(TRect(10, 10, 30, 20));
  }
  EXPECT_EQ(Px(5, 5), 0x123456u);
  // 0x123456 with all 24 bits flipped is 0xEDCBA9.
  EXPECT_EQ(Px(10, 10), 0x123456u ^ 0xFFFFFFu);
  EXPECT_EQ(Px(29, 19), 0x123456u ^ 0xFFFFFFu);
  EXPECT_EQ(Px(30, 19), 0x123456u);  // right edge exclusive
  EXPECT_EQ(Px(29, 20), 0x123456u);  // bottom edge exclusive
  {
    TClientDC dc(Win->HWindow);
    // Inverting the same rectangle again must restore the fill exactly.
    dc.InvertRect(TRect(10, 10, 30, 20));
    dc.InvertRect(TRect(0, 0, 0, 10));  // empty: nothing
  }
  // The 7 pixel grid also samples the twice inverted area, for instance at (14, 14) and (28, 14).
  for (int y = 0; y < 50; y += 7)
    for (int x = 0; x < 50; x += 7) EXPECT_EQ(Px(x, y), 0x123456u) << x << "," << y;
}

TEST_F(DrawingTest, CourierNewResolvesToFixedPitchLiberationMono) {
  TScreenDC sdc;
  EXPECT_EQ(sdc.GetDeviceCaps(LOGPIXELSY), 96);
  EXPECT_EQ(sdc.GetDeviceCaps(LOGPIXELSX), 96);
  // 12 points at 96 dots per inch: 12 * 96 / 72 = 16 pixels.
  int h = MulDiv(12, sdc.GetDeviceCaps(LOGPIXELSY), 72);
  EXPECT_EQ(h, 16);
  // A negative height asks for the character height without internal leading, so the full cell
  // checked below may be taller than 16.
  TFont font("Courier New", -h, 0, 0, 0, FW_NORMAL, FIXED_PITCH | FF_DONTCARE);
  EXPECT_STREQ(font.GetResolvedFaceName(), "Liberation Mono");
  sdc.SelectObject(font);
  TSize a = sdc.GetTextExtent("a", 1);
  TSize w = sdc.GetTextExtent("W", 1);
  TSize ten = sdc.GetTextExtent("iiiiiiiiii", 10);
  EXPECT_GT(a.cx, 0);
  EXPECT_EQ(a.cx, w.cx);
  // Ten narrow letters must take ten full cells, with no rounding drift along the run.
  EXPECT_EQ(ten.cx, 10 * a.cx);
  TEXTMETRIC tm;
  ASSERT_TRUE(sdc.GetTextMetrics(tm));
  EXPECT_EQ(tm.tmAveCharWidth, a.cx);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_GE(tm.tmHeight, h);
  EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);  // clear bit: fixed pitch
  // font is declared after sdc and so destroyed first; it has to be deselected while it still
  // exists.
  sdc.RestoreFont();
}

TEST_F(DrawingTest, UnknownFixedFaceFallsBackToMonospace) {
  TFont font("No Such Face Anywhere", -16, 0, 0, 0, FW_NORMAL, FIXED_PITCH);
  EXPECT_TRUE(font.IsFixedPitch());
  TFont term("Terminal", -16, 0, 0, 0, FW_NORMAL, FIXED_PITCH);
  EXPECT_TRUE(term.IsFixedPitch());
}

TEST(CodePages, AnsiAndOemBytes) {
  EXPECT_EQ(PwCharToUnicode(0x80, 1252), 0x20ACu);
  EXPECT_EQ(PwCharToUnicode(0xE9, 1252), 0x00E9u);
  EXPECT_EQ(PwCharToUnicode(0x82, 850), 0x00E9u);
  EXPECT_EQ(PwCharToUnicode(0xC4, 850), 0x2500u);
  EXPECT_EQ(PwUnicodeToChar(0x00E9, 850), 0x82u);
  EXPECT_EQ(PwUnicodeToChar(0x20AC, 1252), 0x80u);
  // A character the code page lacks becomes a question mark.
  EXPECT_EQ(PwUnicodeToChar(0x4E00, 1252), '?');
  // The round trip must hold for all 256 bytes, so bytes without a printable character also need a
  // distinct code of their own.
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(PwUnicodeToChar(PwCharToUnicode((uint8)c, 1252), 1252), c);
    EXPECT_EQ(PwUnicodeToChar(PwCharToUnicode((uint8)c, 850), 850), c);
  }
}

TEST(MulDivTest, RoundsToNearest) {
  EXPECT_EQ(MulDiv(12, 96, 72), 16);
  EXPECT_EQ(MulDiv(10, 96, 72), 13);  // 13.33
  EXPECT_EQ(MulDiv(13, 72, 96), 10);  // 9.75
  // -9.75 goes to -10, where plain integer division would give -9.
  EXPECT_EQ(MulDiv(-13, 72, 96), -10);
  // A zero divisor returns -1 instead of dividing.
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

// Finds the leftmost column with a non-background pixel in [x0, x1).
int FirstInk(HWND h, int x0, int x1, int y0, int y1, uint32 bg) {
  // Columns form the outer loop, so the first hit is the leftmost one whatever its row.
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y)
      if (PwGetWindowPixel(h, x, y) != bg) return x;
  // -1 means no ink, which fails the lower bounds the callers check.
  return -1;
}

TEST_F(DrawingTest, TabbedTextOutPlacesTextAtTabStops) {
  TFont font("Courier New", -16, 0, 0, 0, FW_NORMAL, FIXED_PITCH);
  int cw;
  {
    TScreenDC s;
    s.SelectObject(font);
    cw = s.GetTextExtent("x", 1).cx;
  }
  ASSERT_GT(cw, 0);
  const int tabSize = 3;
  // Passed as the only tab stop, in pixels, so stops repeat every 3 columns from the origin.
  int dist = tabSize * cw;
  // A tab goes to the next stop strictly beyond the text: "ab" ends at column 2 and moves to 3,
  // while "abc" ends on the stop at 3 and moves to 6.
  struct Case {
    const char* Text;
    int Origin;     // tab origin
    int StartX;     // where drawing begins
    int ExpectCol;  // display column of the 'x' that follows the tabs
  } cases[] = {
      {"\tx", 0, 0, 3},
      {"ab\tx", 0, 0, 3},
      {"abc\tx", 0, 0, 6},
      {"\t\tx", 0, 0, 6},
      // Drawing starting mid-line: the origin stays at column 0 of the line.
      {"\tx", 0, 4 * cw, 6},
  };
  for (const Case& c : cases) {
    {
      TClientDC dc(Win->HWindow);
      TBrush white(TColor(255, 255, 255));
      // The cases share one window, so the previous 'x' must be wiped first.
      dc.FillRect(TRect(0, 0, 200, 100), white);
      dc.SelectObject(font);
      dc.SetTextColor(TColor(0, 0, 0));
      dc.SetBkColor(TColor(255, 255, 255));
      std::string s = c.Text;
      // Only the 'x' leaves ink: blanks before it (letters replaced by spaces).
      for (char& ch : s)
        if (ch != '\t' && ch != 'x') ch = ' ';
      TSize ext = dc.TabbedTextOut(TPoint(c.StartX, 0), s.c_str(), (int)s.size(), 1, &dist, c.Origin);
      // The width counts from StartX and includes the 'x'. In the last case it is (6 + 1) * cw - 4
      // * cw, or 3 cells: two for the tab and one for the 'x'.
      EXPECT_EQ(ext.cx, (c.ExpectCol + 1) * cw - c.StartX) << c.Text;
      dc.RestoreFont();
    }
    int ink = FirstInk(Win->HWindow, 0, 200, 0, 20, kWhite);
    // The glyph need not touch the edge of its cell, so ink anywhere within the cell passes.
    EXPECT_GE(ink, c.ExpectCol * cw) << c.Text;
    EXPECT_LT(ink, (c.ExpectCol + 1) * cw) << c.Text;
  }
}

TEST_F(DrawingTest, TextOutOpaqueFillsCellWithBackground) {
  TFont font("Courier New", -16, 0, 0, 0, FW_NORMAL, FIXED_PITCH);
  TClientDC dc(Win->HWindow);
  dc.SelectObject(font);
  dc.SetBkColor(TColor(0, 255, 0));
  dc.SetTextColor(TColor(0, 0, 0));
  // Blanks leave no ink, so only the background fill can colour these two cells.
  TSize ext = dc.GetTextExtent("  ", 2);
  dc.TextOut(5, 5, "  ", 2);
  EXPECT_EQ(Px(5, 5), 0x00FF00u);
  EXPECT_EQ(Px(5 + ext.cx - 1, 5 + ext.cy - 1), 0x00FF00u);
  EXPECT_EQ(Px(5 + ext.cx, 5), kWhite);
  // Text colour reaches the image.
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(100, 5, "M", 1);
  bool ink = false;
  // ext spans two cells, so half its width covers the single 'M'.
  for (int y = 5; y < 5 + ext.cy; ++y)
    for (int x = 100; x < 100 + ext.cx / 2; ++x) ink |= Px(x, y) == kBlack;
  EXPECT_TRUE(ink);
  dc.RestoreFont();
}

TEST_F(DrawingTest, LongLineDrawingStaysCorrectOnlyVisibleSlicePainted) {
  // A 100,000 character line drawn far to the left: what lands in view is
  // exactly the characters in view.
  TFont font("Courier New", -16, 0, 0, 0, FW_NORMAL, FIXED_PITCH);
  std::string line(100000, ' ');
  line[50010] = 'X';
  int cw;
  {
    TScreenDC s;
    s.SelectObject(font);
    cw = s.GetTextExtent("x", 1).cx;
  }
  TClientDC dc(Win->HWindow);
  dc.SelectObject(font);
  // Column 50000 lands at x = 0, which puts the 'X' of column 50010 at 10 * cw. The start lies
  // below the 16-bit range even for a cell 1 pixel wide.
  dc.TabbedTextOut(TPoint(-50000 * cw, 0), line.c_str(), (int)line.size(), 0, nullptr, 0);
  int ink = FirstInk(Win->HWindow, 0, 200, 0, 20, kWhite);
  EXPECT_GE(ink, 10 * cw);
  EXPECT_LT(ink, 11 * cw);
  dc.RestoreFont();
}

TEST_F(DrawingTest, ScrollWindowShiftsPixelsAndInvalidatesStrip) {
  {
    TClientDC dc(Win->HWindow);
    TBrush red(TColor(255, 0, 0));
    dc.FillRect(TRect(0, 40, 200, 50), red);
  }
  // Blue tells newly painted pixels from those the scroll moved.
  Win->Background = TColor(0, 0, 255);
  PwClearInvalidationLog(Win->HWindow);
  Win->ScrollWindow(0, -20);
  auto rects = PwGetUpdateRects(Win->HWindow);
  ASSERT_EQ(rects.size(), 1u);
  // Moving up by 20 uncovers the bottom 20 rows, which stay pending until UpdateWindow.
  EXPECT_EQ(rects[0], TRect(0, 80, 200, 100));
  EXPECT_EQ(Px(0, 25), 0xFF0000u);  // the red band moved up by 20
  // Row 45 now holds what was row 65, below the old band.
  EXPECT_EQ(Px(0, 45), kWhite);
  auto scrolls = PwGetScrollLog(Win->HWindow);
  ASSERT_FALSE(scrolls.empty());
  EXPECT_EQ(scrolls.back().Dy, -20);
  Win->UpdateWindow();
  // Only the uncovered strip is painted; the shifted pixels are kept as they are.
  EXPECT_EQ(Win->LastPaint, TRect(0, 80, 200, 100));
  EXPECT_EQ(Px(0, 90), 0x0000FFu);
}

}  // namespace
