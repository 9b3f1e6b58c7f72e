// Bitmaps from the resource table and the mapping of the standard interface
// colours to the desktop's.
#include "fixture.h"

#include "dib.h"

using namespace gadgettest;

namespace {

uint32 BitmapPixel(const TBitmap& bmp, int x, int y)
{
    TMemoryDC mem;
    mem.SelectObject(bmp);
    const COLORREF c = mem.GetPixel(x, y);
    mem.RestoreBitmap();
    return (uint32)GetRValue(c) << 16 | (uint32)GetGValue(c) << 8 | GetBValue(c);
}

// One pixel of each standard colour, one of another colour, one transparent.
const char* const kPaletteXpm[] = {"6 1 6 1", "k c #000000", "l c #C0C0C0", "d c #808080",
                                   "w c #FFFFFF", "o c #123456", "t c None",    "kldwot"};
const PwImageData kPalette{kPaletteXpm, 0, 0};
const PwResource kPaletteTable[] = {
    {PW_RT_BITMAP, 7, nullptr, &kPalette, sizeof kPalette},
    {PW_RT_BITMAP, 0, "named", &kPalette, sizeof kPalette},
    {0, 0, nullptr, nullptr, 0},
};

HBITMAP HookLoader(HINSTANCE, TResId id)
{
    if (id.IsString() || id.GetInt() != 8)
        return nullptr;
    const uint32 px[] = {0x00FF00};
    return PwCreateBitmapFromPixels(1, 1, px);
}

class BitmapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PwTestApp();
        PwSetResourceOverride(kPaletteTable);
    }
    void TearDown() override
    {
        PwSetResourceOverride(nullptr);
        PwSetBitmapLoader(nullptr);
    }
};

} // namespace

TEST_F(BitmapTest, LoadBitmapFindsTableRecords)
{
    TBitmap bmp(nullptr, TResId(7));
    ASSERT_TRUE(bmp.IsGdiObject());
    EXPECT_EQ(bmp.Width(), 6);
    EXPECT_EQ(bmp.Height(), 1);
    const uint32 want[] = {0x000000, 0xC0C0C0, 0x808080, 0xFFFFFF, 0x123456, 0xC0C0C0};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(BitmapPixel(bmp, x, 0), want[x]) << x;  // transparent: the standard face
    TBitmap named(nullptr, TResId("NAMED"));
    EXPECT_TRUE(named.IsGdiObject());
    EXPECT_EQ(LoadBitmap(nullptr, 9), nullptr);
}

// An installed loader still comes first; what it does not know comes from
// the table.
TEST_F(BitmapTest, LoaderHookFirst)
{
    PwSetBitmapLoader(HookLoader);
    TBitmap hooked(nullptr, TResId(8)), table(nullptr, TResId(7));
    ASSERT_TRUE(hooked.IsGdiObject());
    EXPECT_EQ(BitmapPixel(hooked, 0, 0), 0x00FF00u);
    EXPECT_EQ(table.Width(), 6);
}

// Each flag maps its colour only; the others and any other colour stay.
TEST_F(BitmapTest, MapUIColors)
{
    const uint32 text = SysPixel(COLOR_BTNTEXT), face = SysPixel(COLOR_BTNFACE), shadow = SysPixel(COLOR_BTNSHADOW),
                 hilite = SysPixel(COLOR_BTNHIGHLIGHT);
    struct {
        uint Flags;
        uint32 Want[6];
    } const cases[] = {
        {0, {0x000000, 0xC0C0C0, 0x808080, 0xFFFFFF, 0x123456, 0xC0C0C0}},
        {TDib::MapFace, {0x000000, face, 0x808080, 0xFFFFFF, 0x123456, face}},
        {TDib::MapShadow | TDib::MapHighlight, {0x000000, 0xC0C0C0, shadow, hilite, 0x123456, 0xC0C0C0}},
        {TDib::MapText | TDib::MapFace | TDib::MapShadow | TDib::MapHighlight,
         {text, face, shadow, hilite, 0x123456, face}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Flags);
        TDib dib(nullptr, 7);
        ASSERT_TRUE(dib.MapUIColors(c.Flags));
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(BitmapPixel(dib, x, 0), c.Want[x]) << x;
    }
    TDib missing(nullptr, 9);
    EXPECT_FALSE(missing.IsGdiObject());
    EXPECT_FALSE(missing.MapUIColors(TDib::MapFace));
}

// The 3-D colours come from the desktop and are what the bars paint with.
TEST_F(BitmapTest, SystemColoursOfThe3dElements)
{
    TBrush face(TColor::SysBtnFace);
    EXPECT_EQ(TColor(face.GetColor()).Rgb(), GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_NE(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT));
}

// A line of a one-pixel pen covers its start and every pixel up to the one
// before its end, in each direction (the bars' edges and grooves are such
// lines).
TEST(LineTest, AxisLinesFromStartToBeforeEnd)
{
    PwTestApp();
    struct {
        int X0, Y0, X1, Y1;
    } const lines[] = {{0, 0, 6, 0}, {6, 2, 0, 2}, {3, 0, 3, 6}, {5, 6, 5, 0}};
    for (const auto& l : lines) {
        SCOPED_TRACE(testing::Message() << l.X0 << "," << l.Y0 << " -> " << l.X1 << "," << l.Y1);
        TBitmap bmp(8, 8);
        TMemoryDC mem;
        mem.SelectObject(bmp);
        TPen pen(TColor(0, 0, 0), 1, PS_SOLID);
        mem.SelectObject(pen);
        mem.MoveTo(l.X0, l.Y0);
        mem.LineTo(l.X1, l.Y1);
        mem.RestorePen();
        mem.RestoreBitmap();
        const int dx = (l.X1 > l.X0) - (l.X1 < l.X0), dy = (l.Y1 > l.Y0) - (l.Y1 < l.Y0);
        for (int x = l.X0, y = l.Y0; x != l.X1 || y != l.Y1; x += dx, y += dy)
            EXPECT_EQ(BitmapPixel(bmp, x, y), 0u) << x << "," << y;
        EXPECT_EQ(BitmapPixel(bmp, l.X1, l.Y1), 0xFFFFFFu);
    }
}
