// Global memory blocks and the clipboard of the platform layer.
#include "fixture.h"

namespace {

TEST(GlobalMemory, BlocksAndHandles)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 70000);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 70000u);
    char* p = static_cast<char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[69999], 0);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr) << "a freed handle stays invalid";
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFree(h), h);
}

class ClipboardTest : public EditTest {};

TEST_F(ClipboardTest, OpenOnceAndOnlyWhileOpen)
{
    PutClipboard("x");
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "closed";
    ASSERT_TRUE(OpenClipboard(W->HWindow));
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_NE(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_EQ(GetClipboardData(2), nullptr);
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(CloseClipboard());
    TestEnabler paste(CM_EDITPASTE);
    W->CeEditPaste(paste);
    EXPECT_FALSE(paste.Enabled);
}

// CR LF in a CF_TEXT block is LF on the system clipboard and CR LF again when
// read back: neither doubled nor lost, code page 1252 bytes kept.
TEST_F(ClipboardTest, TextRoundTrips)
{
    const std::string cases[] = {"a\r\nb\r\n", "\r\n\r\n", "caf\xE9 \x80 \xFF", "no line end", ""};
    for (const std::string& text : cases) {
        PutClipboard(text);
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
        EXPECT_EQ(GetClipboard(), text);
    }
}

} // namespace
