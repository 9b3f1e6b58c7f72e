// The search primitive, one search step with its wrap-around question,
// Replace and Replace All, and the Find, Replace and Next commands through
// the real modeless dialogs.
#include "fixture.h"
#include "scroller.h"

namespace {

class TEnablerProbe : public TCommandEnabler {
public:
    explicit TEnablerProbe(uint id) : TCommandEnabler(id) {}
    void Enable(bool enable) override
    {
        Enabled = enable;
        Handled = true;
    }
    bool Enabled = false;
};

bool Enabled(TBulkpaneSearch* w, uint id)
{
    TEnablerProbe ce(id);
    w->EvCommandEnable(ce);
    return ce.Enabled;
}

} // namespace

class SearchTest : public FilesTest {
protected:
    std::string Selected()
    {
        if (!W->HasSelection) return "<none>";
        uint32_t a = W->LineColToOffset(W->CaretLine, W->CaretCol);
        uint32_t b = W->LineColToOffset(W->AnchorLine, W->AnchorCol);
        return Str(W->GetSubText(a, b));
    }
    uint32_t CaretOffset() { return W->LineColToOffset(W->CaretLine, W->CaretCol); }
    void Find(const char* text, uint32_t flags)
    {
        std::strcpy(W->SearchData.FindWhat, text);
        W->SearchData.Flags = flags;
        W->DoSearch();
    }
    std::string Text()
    {
        std::string t;
        for (const std::string& l : Lines()) t += l;
        return t;
    }
};

TEST_F(SearchTest, SearchDownAndUpFromTheCaret)
{
    SetText({"abc abc\n", "xabcx\n"});
    // Down with the caret before a match finds it; again finds the next.
    EXPECT_EQ(W->Search(-1, "abc", true, false, false), 0);
    EXPECT_EQ(W->CaretCol, 0);
    EXPECT_EQ(W->AnchorCol, 3);
    EXPECT_EQ(W->Search(-1, "abc", true, false, false), 4);
    EXPECT_EQ(W->Search(-1, "abc", true, false, false), 9);
    EXPECT_EQ(W->CaretLine, 1);
    EXPECT_EQ(W->Search(-1, "abc", true, false, false), -1);
    // Not found: the selection collapsed to its later end.
    EXPECT_FALSE(W->HasSelection);
    EXPECT_EQ(W->CaretLine, 1);
    EXPECT_EQ(W->CaretCol, 4);

    // Up with the caret at the start of a match finds that match, then the previous.
    W->SetCaret(0, 4);
    EXPECT_EQ(W->Search(-1, "abc", true, false, true), 4);
    EXPECT_EQ(W->Search(-1, "abc", true, false, true), 0);
    // Nothing lies before a match at the very start: not found, rather than
    // the same match again.
    EXPECT_EQ(W->Search(-1, "abc", true, false, true), -1);
    EXPECT_FALSE(W->HasSelection);
    EXPECT_EQ(W->CaretCol, 0);
}

TEST_F(SearchTest, SearchUpFindsOverlappingMatchOneBefore)
{
    SetText({"aaaa\n"});
    W->SetCaret(0, 2);
    EXPECT_EQ(W->Search(-1, "aa", true, false, true), 2);
    EXPECT_EQ(W->Search(-1, "aa", true, false, true), 1);
    EXPECT_EQ(W->Search(-1, "aa", true, false, true), 0);
}

TEST_F(SearchTest, SearchRules)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* text;
        bool matchCase, wholeWord;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"case off folds ascii", {"xx aBc\n"}, "ABC", false, false, 3},
        {"case on", {"abc ABC\n"}, "ABC", true, false, 4},
        {"accented capital only itself", {"\xe9\xc9\n"}, "\xc9", false, false, 1},
        {"accented small only itself", {"\xc9\n"}, "\xe9", false, false, -1},
        {"whole: punctuation", {"cats cat.\n"}, "cat", true, true, 5},
        {"whole: line end", {"scat cat\n"}, "cat", true, true, 5},
        {"whole: digit is no letter", {"cats cat9\n"}, "cat", true, true, 5},
        {"whole: underscore", {"cat_1\n"}, "cat", true, true, 0},
        {"whole: 2cat", {"2cat\n"}, "cat", true, true, 1},
        {"whole: inside word", {"scats\n"}, "cat", true, true, -1},
        {"whole: high byte is no letter", {"\xe9" "cat\xe9\n"}, "cat", true, true, 1},
        {"never across a line end", {"ab\n", "cd\n"}, "b\nc", true, false, -1},
        {"soft break", {"well-", "known\n"}, "well-known", true, false, -1},
        {"empty text at the first position", {"abc\n"}, "", true, false, 0},
        {"nul in the line", {std::string("a\0b\n", 4)}, "b", true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.lines);
        EXPECT_EQ(W->Search(-1, c.text, c.matchCase, c.wholeWord, false), c.expected);
    }
}

namespace {

// The rule of the search, candidate by candidate: the first column from
// (line, col) in the direction whose bytes match (folding only 'a'-'z') and
// pass the whole-word test (an empty text matches at the first column
// examined); the match's offset or -1.
int64_t PlainSearch(const std::vector<std::string>& lines, int32_t line, int32_t col, const std::string& text,
                    bool matchCase, bool wholeWord, bool up)
{
    auto fold = [&](unsigned char c) { return !matchCase && c >= 'a' && c <= 'z' ? c - 32 : c; };
    auto letter = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto passes = [&](const std::string& s, size_t c) {
        if (c + text.size() > s.size()) return false;
        for (size_t i = 0; i < text.size(); ++i)
            if (fold(static_cast<unsigned char>(s[c + i])) != fold(static_cast<unsigned char>(text[i]))) return false;
        if (wholeWord && !text.empty()) {
            if (c > 0 && letter(static_cast<unsigned char>(s[c - 1]))) return false;
            if (c + text.size() < s.size() && letter(static_cast<unsigned char>(s[c + text.size()]))) return false;
        }
        return true;
    };
    std::vector<int64_t> starts(1, 0);
    for (const std::string& l : lines) starts.push_back(starts.back() + int64_t(l.size()));
    for (int32_t l = line; l >= 0 && l < int32_t(lines.size()); l += up ? -1 : 1) {
        const std::string& s = lines[size_t(l)];
        const int64_t len = int64_t(s.size());
        if (!up) {
            for (int64_t c = l == line ? col : 0; c < len; ++c)
                if (passes(s, size_t(c))) return starts[size_t(l)] + c;
        } else {
            for (int64_t c = std::min<int64_t>(l == line ? col : len, len - 1); c >= 0; --c)
                if (passes(s, size_t(c))) return starts[size_t(l)] + c;
        }
    }
    return -1;
}

} // namespace

// The search against its rule over random texts: lines of every length
// around the scan's blocks of sixteen columns, letters of both cases, bytes
// that one bit away from a letter are no letter ('@', '`', '[', '{', high
// bytes), NULs; texts taken from the lines with their case changed or made
// up; both case modes, whole words or not, both directions.
TEST_F(SearchTest, SearchMatchesItsRuleOverRandomTexts)
{
    const std::string alphabet = std::string("aAbBzZ \t-@`[{\xe1\xc1\xff", 16) + std::string(1, '\0');
    uint64_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(seed >> 33) % n;
    };
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> lines;
        const uint32_t count = 1 + next(4);
        for (uint32_t i = 0; i < count; ++i) {
            std::string l;
            const uint32_t len = next(4) == 0 ? next(120) : next(40);
            for (uint32_t k = 0; k < len; ++k) l.push_back(alphabet[next(uint32_t(alphabet.size()))]);
            if (i + 1 < count || next(2)) l.push_back('\n');
            lines.push_back(l);
        }
        SetText(lines);
        uint32_t total = 0;
        for (const std::string& l : lines) total += uint32_t(l.size());
        for (int probe = 0; probe < 20; ++probe) {
            std::string text;
            const std::string& from = lines[next(count)];
            const uint32_t n = next(3) == 0 ? next(20) : 1 + next(6);
            if (next(3) && !from.empty()) {
                const uint32_t at = next(uint32_t(from.size()));
                text = from.substr(at, n);
                for (char& ch : text)
                    if (next(2) && ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))) ch ^= 0x20;
            } else {
                for (uint32_t k = 0; k < n; ++k) text.push_back(alphabet[next(uint32_t(alphabet.size()) - 1)]);
            }
            text = text.substr(0, std::strlen(text.c_str())); // the search text ends at a NUL
            const bool matchCase = next(2), wholeWord = next(3) == 0, up = next(2);
            const uint32_t offset = next(total + 1);
            int32_t line, col;
            W->OffsetToLineCol(offset, line, col);
            SCOPED_TRACE(testing::Message() << "round " << round << " probe " << probe << " offset " << offset
                                            << " case " << matchCase << " whole " << wholeWord << " up " << up);
            const int64_t expected = PlainSearch(lines, line, col, text, matchCase, wholeWord, up);
            ASSERT_EQ(W->Search(int32_t(offset), text.c_str(), matchCase, wholeWord, up), expected);
        }
    }
}

TEST_F(SearchTest, SearchFromAnOffsetAndAtTheEndOfALastLineWithoutLf)
{
    SetText({"one two\n", "two one"});
    EXPECT_EQ(W->Search(5, "two", true, false, false), 8);
    W->SetCaret(1, 7); // the very end, no LF
    EXPECT_EQ(W->Search(-1, "one", true, false, true), 12);
    // With from >= 0 a failed search changes nothing.
    W->SetSelection(0, 0, 0, 3);
    EXPECT_EQ(W->Search(0, "zzz", true, false, false), -1);
    EXPECT_TRUE(W->HasSelection);
}

TEST_F(SearchTest, FindNextAsksToWrapAndSearchesAgain)
{
    SetText({"find me\n", "other\n"});
    W->SetCaret(1, 0);
    std::vector<std::string> asked;
    PwSetMessageBoxHandler([&](const PwMessageBoxCall& call) {
        asked.push_back(call.Text);
        EXPECT_EQ(call.Flags, 0x2024u);
        EXPECT_EQ(call.Owner, nullptr);
        return IDYES;
    });
    Find("find", FR_DOWN | FR_FINDNEXT);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "String \"find\" not found.  Continue search at beginning of document?");
    EXPECT_EQ(Selected(), "find");
    EXPECT_EQ(W->CaretLine, 0);

    // Up from the top: continue at the end.
    asked.clear();
    W->SetCaret(0, 0);
    Find("other", FR_FINDNEXT);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "String \"other\" not found.  Continue search at end of document?");
    EXPECT_EQ(Selected(), "other");

    // Nowhere: Yes asks again, No ends.
    int answers = 0;
    PwSetMessageBoxHandler([&](const PwMessageBoxCall&) { return ++answers < 3 ? IDYES : IDNO; });
    Find("absent", FR_DOWN | FR_FINDNEXT);
    EXPECT_EQ(answers, 3);
}

TEST_F(SearchTest, ReplaceReplacesTheSelectionThenSelectsTheNext)
{
    SetText({"a cat, a cat.\n"});
    std::strcpy(W->SearchData.ReplaceWith, "dog");
    // Nothing selected: only finds.
    Find("cat", FR_DOWN | FR_REPLACE);
    EXPECT_EQ(Text(), "a cat, a cat.\n");
    EXPECT_EQ(Selected(), "cat");
    W->DoSearch();
    EXPECT_EQ(Text(), "a dog, a cat.\n");
    EXPECT_EQ(W->CaretCol, 9);
    AnswerBoxes(IDNO);
    W->DoSearch();
    EXPECT_EQ(Text(), "a dog, a dog.\n");
    EXPECT_EQ(PwMessageBoxCalls().size(), 1u); // asked to wrap
}

TEST_F(SearchTest, ReplaceAllDownFromTheCaret)
{
    SetText({"cat cat\n", "cat\n", "xcat cat\n"});
    W->SetCaret(0, 4);
    std::strcpy(W->SearchData.ReplaceWith, "a cat");
    Find("cat", FR_DOWN | FR_REPLACEALL | FR_WHOLEWORD | FR_MATCHCASE);
    EXPECT_EQ(Text(), "cat a cat\n" "a cat\n" "xcat a cat\n");
    EXPECT_FALSE(W->HasSelection);
    EXPECT_EQ(CaretOffset(), static_cast<uint32_t>(Text().size() - 1)); // after the last replacement
    EXPECT_TRUE(PwMessageBoxCalls().empty());
    // Each replacement is one undo step.
    W->Undo();
    EXPECT_EQ(Text(), "cat a cat\n" "a cat\n" "xcat cat\n");
}

TEST_F(SearchTest, ReplaceAllUpDoesNotSearchWhatItInserted)
{
    SetText({"a a\n", "xa\n"});
    W->SetCaret(1, 2);
    std::strcpy(W->SearchData.ReplaceWith, "aa");
    Find("a", FR_REPLACEALL);
    EXPECT_EQ(Text(), "aa aa\n" "xaa\n");
    EXPECT_TRUE(PwMessageBoxCalls().empty());

    // A replacement that starts with the text, and a match whose start lies
    // in the line before.
    SetText({"abab\n"});
    W->SetCaret(0, 4);
    std::strcpy(W->SearchData.ReplaceWith, "abXab");
    Find("ab", FR_REPLACEALL);
    EXPECT_EQ(Text(), "abXababXab\n");
}

TEST_F(SearchTest, ReplaceAllRepaintsOnceAtTheEnd)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i) lines.push_back("cat " + std::to_string(i) + "\n");
    SetText(lines);
    PwProcessEvents();
    PwClearScrollLog(W->HWindow);
    std::strcpy(W->SearchData.ReplaceWith, "dog");
    Find("cat", FR_DOWN | FR_REPLACEALL);
    EXPECT_EQ(Lines()[399], "dog 399\n");
    EXPECT_GT(W->Scroller->YPos, 0); // the view followed the caret
    EXPECT_FALSE(PwGetUpdateRects(W->HWindow).empty());
    PwProcessEvents(); // redrawing is on again: the window gets painted
    EXPECT_TRUE(PwGetUpdateRects(W->HWindow).empty());
}

TEST_F(SearchTest, ReplaceAllReplacesTheShownSelectionAndStopsSilently)
{
    SetText({"zz one\n"});
    W->SetSelection(0, 0, 0, 2); // not a match
    std::strcpy(W->SearchData.ReplaceWith, "two");
    Find("one", FR_DOWN | FR_REPLACEALL);
    EXPECT_EQ(Text(), "two two\n");
    EXPECT_TRUE(PwMessageBoxCalls().empty());
}

TEST_F(SearchTest, ReplaceDoesNothingWhileReadOnly)
{
    SetText({"cat cat\n"});
    W->ReadOnly = true;
    std::strcpy(W->SearchData.ReplaceWith, "dog");
    Find("cat", FR_DOWN | FR_REPLACEALL);
    EXPECT_EQ(Text(), "cat cat\n");
    W->SetCaret(0, 7);
    Find("cat", FR_REPLACEALL);
    EXPECT_EQ(Text(), "cat cat\n");
    W->ReadOnly = false;
}

TEST_F(SearchTest, CommandsThroughTheDialogs)
{
    SetText({"one two one\n"});
    EXPECT_TRUE(Enabled(W, CM_EDITFIND));
    EXPECT_TRUE(Enabled(W, CM_EDITREPLACE));
    EXPECT_FALSE(Enabled(W, CM_EDITFINDNEXT)); // no find text yet

    W->SendMessage(WM_COMMAND, CM_EDITFIND, 0);
    EXPECT_EQ(W->SearchCmd, static_cast<int16_t>(CM_EDITFIND));
    ASSERT_NE(PwOpenFindReplaceDialog(), nullptr);
    EXPECT_EQ(PwOpenFindReplaceDialog(), W->SearchDialog);
    EXPECT_FALSE(Enabled(W, CM_EDITFIND));
    EXPECT_FALSE(Enabled(W, CM_EDITREPLACE));
    EXPECT_FALSE(PwFindReplacePress(FR_FINDNEXT)); // disabled without a text

    PwFindReplaceSetText("one");
    PwFindReplaceSetOptions(true, true, true);
    ASSERT_TRUE(PwFindReplacePress(FR_FINDNEXT));
    EXPECT_EQ(Selected(), "one");
    EXPECT_STREQ(W->SearchData.FindWhat, "one");
    EXPECT_EQ(W->SearchData.Flags & (FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD | FR_FINDNEXT),
              FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD | FR_FINDNEXT);
    EXPECT_TRUE(Enabled(W, CM_EDITFINDNEXT));

    // Next (F3) continues with the dialog's options.
    W->SendMessage(WM_COMMAND, CM_EDITFINDNEXT, 0);
    EXPECT_EQ(W->CaretCol, 8);

    // Cancel: the dialog closes, the commands come back.
    ASSERT_TRUE(PwFindReplacePress(FR_DIALOGTERM));
    EXPECT_EQ(W->SearchCmd, 0);
    EXPECT_EQ(PwOpenFindReplaceDialog(), nullptr);
    EXPECT_NE(W->SearchDialog, nullptr); // kept until the next command
    EXPECT_TRUE(Enabled(W, CM_EDITFIND));

    // Replace: the same data; Replace All through the button.
    W->SendMessage(WM_COMMAND, CM_EDITREPLACE, 0);
    EXPECT_EQ(W->SearchCmd, static_cast<int16_t>(CM_EDITREPLACE));
    W->SetCaret(0, 0);
    PwFindReplaceSetText(nullptr, "1");
    ASSERT_TRUE(PwFindReplacePress(FR_REPLACEALL));
    EXPECT_EQ(Text(), "1 two 1\n");
    ASSERT_TRUE(PwFindReplacePress(FR_DIALOGTERM));

    // Next without a dialog uses the last text and options, searching up.
    SetText({"ONE one\n"});
    W->SetCaret(0, 7);
    W->SearchData.Flags &= ~FR_DOWN;
    delete W->SearchDialog;
    W->SearchDialog = nullptr;
    W->SendMessage(WM_COMMAND, CM_EDITFINDNEXT, 0);
    EXPECT_EQ(W->CaretCol, 4);
}

TEST_F(SearchTest, TheRegisteredMessageRoutesToTheSearchStep)
{
    uint msg = RegisterWindowMessage("commdlg_FindReplace");
    EXPECT_GE(msg, 0xC000u);
    SetText({"abc\n"});
    std::strcpy(W->SearchData.FindWhat, "c");
    FINDREPLACE fr{};
    fr.Flags = FR_DOWN | FR_FINDNEXT;
    W->SendMessage(msg, 0, reinterpret_cast<LPARAM>(&fr));
    EXPECT_EQ(Selected(), "c");
    W->SearchCmd = static_cast<int16_t>(CM_EDITFIND);
    fr.Flags = FR_DIALOGTERM;
    W->SendMessage(msg, 0, reinterpret_cast<LPARAM>(&fr));
    EXPECT_EQ(W->SearchCmd, 0);
    EXPECT_EQ(W->SearchData.Flags, FR_DIALOGTERM);
}
