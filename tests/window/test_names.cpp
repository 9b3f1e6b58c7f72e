// Window texts hold bytes: file names come in the file system's encoding
// (UTF-8), the program's own texts are ASCII, and text taken from a
// document is code page 1252. Captions, message boxes and dialog titles
// show each as it is spelt.
#include "fixture.h"

TEST(WindowTexts, ShownAsSpelt)
{
    struct Case {
        const char* name;
        const char* bytes;
        const char* shown; // UTF-8
    };
    for (Case c : {
             Case{"ascii", "notes.txt - Penwright", "notes.txt - Penwright"},
             Case{"utf8 name", "Gr\xC3\xBC\xC3\x9F" "e \xC3\x84rger.txt - Penwright",
                  "Gr\xC3\xBC\xC3\x9F" "e \xC3\x84rger.txt - Penwright"},
             Case{"utf8 beyond Latin-1", "\xE2\x82\xAC \xCE\xB1\xCE\xB2.txt", "\xE2\x82\xAC \xCE\xB1\xCE\xB2.txt"},
             // Document text in code page 1252: not valid UTF-8.
             Case{"cp1252 text", "Cannot find \"Gr\xFC\xDF" "e \x80\"", "Cannot find \"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\""},
             // A name in another encoding is not lost either.
             Case{"latin-1 name", "caf\xE9.txt", "caf\xC3\xA9.txt"},
             Case{"cut utf8", "ab\xC3", "ab\xC3\x83"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PwWindowTextAsShown(c.bytes), c.shown);
    }
}

TEST(WindowTexts, CaptionShowsTheFileNameAsSpelt)
{
    panetest::FreshApp();
    const char* title = "Gr\xC3\xBC\xC3\x9F" "e \xC3\x84rger.txt - Penwright";
    TFrameWindow frame(nullptr, title);
    ASSERT_TRUE(frame.Create());
    EXPECT_EQ(PwShownWindowText(frame.HWindow), title);
    frame.SetCaption("caf\xE9 - Penwright");
    EXPECT_EQ(PwShownWindowText(frame.HWindow), "caf\xC3\xA9 - Penwright");
    // The window keeps the bytes it was given.
    char back[64] = {};
    frame.GetWindowText(back, sizeof back);
    EXPECT_STREQ(back, "caf\xE9 - Penwright");
    frame.Destroy();
}
