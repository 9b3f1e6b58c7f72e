// The editor window's Tools commands: accents, case, character-set
// conversion with its undo, word count, Clear All, the toggles and the
// status panes.
#include "fixture.h"

#include <cctype>
#include <random>

#include "chartabl.h"

namespace {

// ---------------------------------------------------------------- accents

TEST_F(ToolsTest, AccentCommandsActOnTheCharacterBeforeTheCaretOrBeep)
{
    // Lies outside the accent numbers 0 to 6, so one table can drive both commands; the loop
    // branches on it and never passes it to AddAccent.
    constexpr int kRemove = -1;
    // Positions count bytes from the start of the text, each LF included, and an anchor of npos
    // means no selection. In caretAtLineStartBeeps the caret at 2 stands just after the first LF,
    // so there is no letter on its line to change.
    struct Case {
        const char* name;
        Lines text;
        uint32_t caret, anchor;
        bool dos;
        int accent; // 0-6, or kRemove
        std::string after; // "" : unchanged, and a beep
    };
    // The dos flag decides which character set a byte is read in. Byte E9 is an accented e in the
    // Windows set but an accented capital U in the OEM set, so removing the accent gives "e" in
    // one row and "U" in another. The umlaut on capital Y likewise works in Windows mode and beeps
    // in DOS mode, where the set has no such character.
    const Case cases[] = {
        {"acuteOnE", {"xe\n"}, 2, npos, false, 0, "x\xE9\n"},
        {"acuteOnEAcuteBeeps", {"x\xE9\n"}, 2, npos, false, 0, ""},
        {"umlautReplacesAcute", {"x\xE9\n"}, 2, npos, false, 4, "x\xEB\n"},
        {"acuteOnCedillaBeeps", {"\xE7\n"}, 1, npos, false, 0, ""},
        {"cedillaOnC", {"c\n"}, 1, npos, false, 6, "\xE7\n"},
        {"umlautOnCapitalY", {"Y\n"}, 1, npos, false, 4, "\x9F\n"},
        {"letterWithoutThatAccentBeeps", {"b\n"}, 1, npos, false, 4, ""},
        {"removeAcute", {"\xE9\n"}, 1, npos, false, kRemove, "e\n"},
        {"removeOnPlainBeeps", {"e\n"}, 1, npos, false, kRemove, ""},
        {"caretAtStartBeeps", {"e\n"}, 0, npos, false, 0, ""},
        {"caretAtLineStartBeeps", {"e\n", "a\n"}, 2, npos, false, 0, ""},
        {"oneSelectedCharacter", {"ea\n"}, 0, 1, false, 1, "\xE8" "a\n"},
        {"twoSelectedBeep", {"ea\n"}, 0, 2, false, 0, ""},
        {"dosAcuteOnE", {"e\n"}, 1, npos, true, 0, "\x82\n"},
        {"dosUmlautOnYBeeps", {"Y\n"}, 1, npos, true, 4, ""},
        {"dosRemoveAccent", {"\x82\n"}, 1, npos, true, kRemove, "e\n"},
        {"dosRemoveOnOemUAcute", {"\xE9\n"}, 1, npos, true, kRemove, "U\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.text);
        W->DosDisplay = c.dos;
        Place(c.caret, c.anchor);
        RecordingEnabler ce;
        if (c.accent == kRemove)
            W->CeRemoveAccent(ce);
        else
            W->CeAccent(ce, c.accent);
        // The enabler must agree with the command: it enables exactly the rows in which the
        // command changes the text, and disables those that end in a beep.
        EXPECT_EQ(ce.Enabled, !c.after.empty());
        const std::string before = Joined();
        // Clears what earlier rows left behind, so that the counts below cover this one command.
        PwClearBeeps();
        if (c.accent == kRemove)
            W->CmRemoveAccent();
        else
            W->AddAccent(c.accent);
        if (c.after.empty()) {
            EXPECT_EQ(Joined(), before);
            // An assertion that stops the test, because the next line indexes the first beep and
            // would read past an empty list.
            ASSERT_EQ(Beeps(), 1u);
            EXPECT_EQ(PwBeeps()[0], MB_ICONASTERISK);
            EXPECT_FALSE(W->Modified);
        } else {
            EXPECT_EQ(Joined(), c.after);
            EXPECT_EQ(Beeps(), 0u);
            EXPECT_FALSE(W->HasSelection);
            // The caret ends behind the changed letter. Without a selection that is where it
            // stood; for oneSelectedCharacter, with caret 0 and anchor 1, it is max(0, 1) = 1.
            EXPECT_EQ(Caret(), std::max(c.caret, c.anchor == npos ? 0 : c.anchor));
            // The replacement may take up two undo steps, so the old text is expected after two
            // calls, not after the first.
            W->Undo();
            W->Undo();
            EXPECT_EQ(Joined(), before);
        }
    }
}

TEST_F(ToolsTest, AccentCommandsComeThroughTheResponseTable)
{
    // Goes through Command rather than calling the methods directly, so a command id bound to the
    // wrong accent shows up as a wrong byte.
    const std::pair<uint, unsigned char> rows[] = {
        {CM_ACUTE, 0xE9}, {CM_GRAVE, 0xE8}, {CM_CIRCUMFLEX, 0xEA}, {CM_UMLAUT, 0xEB},
    };
    for (auto [id, result] : rows) {
        SetText({"e\n"});
        Place(1);
        Command(id);
        EXPECT_EQ(Joined(), std::string(1, char(result)) + "\n") << id;
    }
    // The three commands run without placing the caret again, so each relies on the one before
    // leaving the caret behind the letter: a gets a ring, loses it, then gets a tilde, which is
    // E3.
    SetText({"a\n"});
    Place(1);
    Command(CM_RING);
    Command(CM_REMOVEACCENT);
    Command(CM_TILDE);
    EXPECT_EQ(Joined(), "\xE3\n");
    SetText({"c\n"});
    Place(1);
    Command(CM_CEDILLA);
    EXPECT_EQ(Joined(), "\xE7\n");
}

// ---------------------------------------------------------------- case

std::string Mapped(const std::string& s, unsigned char (*f)(unsigned char, bool), bool ansi)
{
    // Builds the expected text by applying the program's own mapping function to each byte. It
    // runs over the string's length, so a NUL does not end it.
    std::string r = s;
    for (char& ch : r) ch = char(f((unsigned char)ch, ansi));
    return r;
}

// Caret and anchor are both compared exactly afterwards, so a selection made backwards must stay
// backwards.
TEST_F(ToolsTest, CaseCommandsConvertTheSelectionAndKeepIt)
{
    struct Case {
        const char* name;
        Lines text;
        uint32_t caret, anchor;
        bool dos;
        uint id;
        std::string after;
    };
    // The end of a selection is exclusive: 2 to 5 in "abc def" covers "c d" and gives "abC Def".
    // Capitalising starts a new word after anything but a plain letter, hence O'Neil and X2Y; an
    // accented letter counts as a separator and is itself left alone, hence the capital L after
    // E9. Strings holding a NUL are built with an explicit length, since the literal would
    // otherwise end there.
    const Case cases[] = {
        {"capitaliseAcrossLines", {"hELLO wORLD\n", "o'neil x2y \xE9lan\n"}, 0, 27, false, CM_CAPITALISE,
         "Hello World\nO'Neil X2Y \xE9Lan\n"},
        {"capitaliseBackwards", {"hELLO wORLD\n", "o'neil\n"}, 18, 0, false, CM_CAPITALISE, "Hello World\nO'Neil\n"},
        {"upperPartOfALine", {"abc def\n"}, 2, 5, false, CM_UPPERCASE, "abC Def\n"},
        {"upperAnsiAccents", {"\xE9\xFF\xF0\n"}, 0, 3, false, CM_UPPERCASE, "\xC9\x9F\xF0\n"},
        {"upperOemAccents", {"\x82\x98\xEC\n"}, 0, 3, true, CM_UPPERCASE, "\x90Y\xED\n"},
        {"lowerKeepsNulAndTab", {std::string("A\0B\tC\n", 6)}, 0, 5, false, CM_LOWERCASE,
         std::string("a\0b\tc\n", 6)},
        {"upperKeepsNul", {std::string("a\0b\n", 4)}, 3, 0, false, CM_UPPERCASE, std::string("A\0B\n", 4)},
        {"lowerOem", {"\x90\xDE\n"}, 0, 2, true, CM_LOWERCASE, "\x82\x8D\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.text);
        W->DosDisplay = c.dos;
        Place(c.caret, c.anchor);
        const std::string before = Joined();
        RecordingEnabler ce;
        W->CeHasSelection(ce);
        EXPECT_TRUE(ce.Enabled);
        Command(c.id);
        EXPECT_EQ(Joined(), c.after);
        EXPECT_TRUE(W->HasSelection);
        EXPECT_EQ(Caret(), c.caret);
        EXPECT_EQ(Anchor(), c.anchor);
        EXPECT_TRUE(W->Modified);
        W->Undo(); // the selection made again
        W->Undo(); // the text
        EXPECT_EQ(Joined(), before);
        // Redo runs in the opposite order to Undo, so the text comes back with the first call and
        // the selection would need a second.
        W->Redo();
        EXPECT_EQ(Joined(), c.after);
    }
}

TEST_F(ToolsTest, UpperCaseConvertsASelectionOfMoreThan64KB)
{
    Lines lines;
    std::string all;
    // Each line has 13 fixed bytes plus its number's digits. That makes 52000 + 14890 = 66890
    // bytes, just past the 65536 asserted below; fewer or shorter lines could drop under it.
    for (int i = 0; i < 4000; ++i) {
        lines.push_back("line \xE9\xFF abc " + std::to_string(i) + "\n");
        all += lines.back();
    }
    ASSERT_GT(all.size(), 65536u);
    SetText(lines);
    const uint32_t end = uint32_t(all.size() - 1); // before the final LF
    // The selection runs backwards from before the final LF to position 3, so the first three
    // bytes and the last LF lie outside it and must come through unchanged.
    Place(end, 3);
    Command(CM_UPPERCASE);
    const std::string expected = all.substr(0, 3) + Mapped(all.substr(3, end - 3), UpperChar, true) + "\n";
    EXPECT_EQ(Joined(), expected);
    EXPECT_EQ(Caret(), end);
    EXPECT_EQ(Anchor(), 3u);
    EXPECT_EQ(W->GetNumLines(), 4000);
}

TEST_F(ToolsTest, CaseCommandsWithoutSelectionDoNothing)
{
    SetText({"abc\n"});
    Place(1);
    RecordingEnabler ce;
    W->CeHasSelection(ce);
    EXPECT_FALSE(ce.Enabled);
    // The commands are sent although their enabler is off, so they have to cope with a missing
    // selection themselves.
    for (uint id : {CM_CAPITALISE, CM_UPPERCASE, CM_LOWERCASE}) Command(id);
    EXPECT_EQ(Joined(), "abc\n");
    EXPECT_FALSE(W->Modified);
}

TEST_F(ToolsTest, CaseCommandWithoutMemoryChangesNothing)
{
    SetText({"abc def\n"});
    Place(0, 7);
    PwSetMessageBoxHandler([](const PwMessageBoxCall&) { return IDOK; });
    // Makes the next string allocation fail. The call with 0 switches this off again before the
    // checks, so that it cannot reach them or a later test.
    HStrFailNthAllocation(1);
    W->CmUpperCase();
    HStrFailNthAllocation(0);
    EXPECT_EQ(Joined(), "abc def\n");
    EXPECT_FALSE(W->Modified);
    // The failure must be reported to the user, not just swallowed.
    EXPECT_FALSE(PwMessageBoxCalls().empty());
}

// ---------------------------------------------------------------- conversion

TEST_F(ToolsTest, ConversionChangesEveryLineAndTheDisplayFollows)
{
    // The bytes are converted whatever the display mode was before; afterwards the display matches
    // the target set, DOS for CM_TODOS and Windows for CM_TOANSI. In nulEndsALinesConversion the
    // 80 behind the NUL stays as it is, yet the next line is converted, so a NUL ends one line and
    // not the whole run. Even an empty document counts as modified.
    struct Case {
        const char* name;
        Lines text;
        bool dosBefore, toAnsi;
        Lines after;
        bool dosAfter;
    };
    const Case cases[] = {
        {"toAnsiFromDos", {"\x80\x82\n", "a\xC4\xCD\n"}, true, true, {"\xC7\xE9\n", "a--\n"}, false},
        {"toAnsiInWindowsStays", {"\x80\n"}, false, true, {"\xC7\n"}, false},
        {"toDosFromWindows", {"\xE9\x91\x92\n", "\x80"}, false, false, {"\x82\x60\x27\n", " "}, true},
        {"toDosInDosStays", {"\xE9"}, true, false, {"\x82"}, true},
        {"nulEndsALinesConversion",
         {std::string("\x80\0\x80\n", 4), "\x80"}, true, true, {std::string("\xC7\0\x80\n", 4), "\xC7"}, false},
        {"emptyDocument", {""}, false, false, {""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.text);
        W->DosDisplay = c.dosBefore;
        // Brings the font into line with the mode just set, so the face name checked below starts
        // from a consistent state.
        W->ApplyDisplayOptions();
        Command(c.toAnsi ? CM_TOANSI : CM_TODOS);
        EXPECT_EQ(Text(), c.after);
        EXPECT_EQ(W->DosDisplay, c.dosAfter);
        EXPECT_STREQ(W->FaceName, c.dosAfter ? "Terminal" : "Courier New");
        EXPECT_TRUE(W->Modified);
        // The display mode is not part of the undo.
        W->Undo();
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(W->DosDisplay, c.dosAfter);
    }
}

TEST_F(ToolsTest, ConversionIsOneUndoStepWhereverTheCaretStands)
{
    struct Case {
        const char* name;
        uint32_t caret, anchor;
        bool wrap;
    };
    // The text is 8 + 5 + 5 = 18 bytes long, so caret 18 is its very end and 7 is just before the
    // first LF. Selections are tried in both directions because Undo has to restore the anchor as
    // well as the caret.
    const Case cases[] = {
        {"caretAtStart", 0, npos, false},       {"caretInside", 7, npos, false},
        {"caretAtEnd", 18, npos, false},        {"selectionForward", 2, 15, false},
        {"selectionBackward", 15, 2, false},    {"wrapCaretInside", 9, npos, true},
        {"wrapSelection", 16, 1, true},
    };
    const Lines text = {"\x80 ab \x82\x82\n", "cd \x99\n", "\x94\x94 ef"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(text);
        // Switches off the wrapping an earlier row may have left on, so that each row starts from
        // unwrapped lines.
        W->SetWordWrap(false);
        if (c.wrap) {
            W->VisibleCols = 4;
            W->SetWordWrap(true);
            // Makes sure that a width of 4 really split the lines; otherwise the wrap rows would
            // merely repeat the plain ones.
            ASSERT_GT(Text().size(), text.size());
        }
        const Lines before = Text();
        Place(c.caret, c.anchor);
        W->ConvertCharSet(true); // Windows display: the rows stay as they are
        const Lines converted = Text();
        EXPECT_EQ(panetest::TextOf(*W), "\xC7 ab \xE9\xE9\ncd \xD6\n\xF6\xF6 ef");
        // Conversion swaps byte for byte, so neither the number of rows nor the caret position may
        // move.
        EXPECT_EQ(converted.size(), before.size());
        EXPECT_EQ(Caret(), c.caret);
        W->Undo();
        EXPECT_EQ(Text(), before);
        EXPECT_EQ(Caret(), c.caret);
        EXPECT_EQ(W->HasSelection, c.anchor != npos);
        if (c.anchor != npos) {
            EXPECT_EQ(Anchor(), c.anchor);
        }
        // Redo followed by a second Undo shows that the step can be replayed, not just taken back
        // once.
        W->Redo();
        EXPECT_EQ(Text(), converted);
        EXPECT_EQ(Caret(), c.caret);
        W->Undo();
        EXPECT_EQ(Text(), before);
    }
}

TEST_F(ToolsTest, ConversionKeepsTheEmptyLineAfterTheFinalLF)
{
    // Both lists hold the same text but differ in whether an empty line follows the LF. An undo
    // that rebuilt the lines from the text alone could not tell them apart.
    for (const Lines& text : {Lines{"\x80\n", ""}, Lines{"\x80\n"}}) {
        SetText(text);
        Place(1);
        W->ConvertCharSet(true);
        W->Undo();
        EXPECT_EQ(Text(), text);
        W->Redo();
        EXPECT_EQ(Text().size(), text.size());
    }
}

TEST_F(ToolsTest, ConversionChangesOnlyTheDocumentsOwnLines)
{
    SetText({"\x80\n", "\x80\n"});
    // A line's text can be held elsewhere too, so the conversion must write to a copy of its own;
    // changing the bytes in place would alter this holder as well.
    const _string kept = (*W->Lines)[0]; // another holder of the first line's text
    W->ConvertCharSet(true);
    EXPECT_EQ(Text(), (Lines{"\xC7\n", "\xC7\n"}));
    EXPECT_EQ(panetest::Str(kept), "\x80\n");
}

TEST_F(ToolsTest, ConversionWithoutMemoryLeavesTheDocumentAsItWas)
{
    PwSetMessageBoxHandler([](const PwMessageBoxCall&) { return IDOK; });
    // Moves the failure one allocation further on each round. A late one may never be reached, so
    // full success is accepted too, but a mixture of converted and unconverted lines is not.
    for (unsigned long nth = 1; nth <= 8; ++nth) {
        SCOPED_TRACE(nth);
        SetText({"\x80\n", "\x82\n", "\x80"});
        const _string shared = (*W->Lines)[1]; // its conversion needs a copy
        W->DosDisplay = true;
        HStrFailNthAllocation(nth);
        W->ConvertCharSet(true);
        HStrFailNthAllocation(0);
        const bool converted = Text() == Lines{"\xC7\n", "\xE9\n", "\xC7"};
        EXPECT_TRUE(converted || Text() == (Lines{"\x80\n", "\x82\n", "\x80"}));
        // The modified flag and display mode go with the text: a failed conversion leaves the
        // document unmodified and still in DOS display, with nothing to undo.
        EXPECT_EQ(W->Modified, converted);
        EXPECT_EQ(W->DosDisplay, !converted);
        if (converted) {
            W->Undo();
            EXPECT_EQ(Text(), (Lines{"\x80\n", "\x82\n", "\x80"}));
        } else {
            EXPECT_FALSE(W->CanUndo());
        }
    }
}

// ---------------------------------------------------------------- word count

TEST_F(ToolsTest, WordCount)
{
    struct Case {
        const char* name;
        Lines text;
        int32_t words;
    };
    // A word is an unbroken run of plain ASCII letters and digits within one stored line. An
    // accented letter separates, so "caf\xE9s" gives "caf" and "s", and a word split by wrapping
    // counts once for each piece.
    const Case cases[] = {
        {"apostropheSplits", {"don't\n"}, 2},
        {"digitsJoin", {"x2\n"}, 1},
        {"loneAccentedLetter", {"\xE9\n"}, 0},
        {"accentSeparates", {"caf\xE9s\n"}, 2},
        {"wordsNeverCrossLines", {"ab\n", "cd"}, 2},
        {"wrappedPiecesCountEach", {"abc", "def\n"}, 2},
        {"nulEndsTheLine", {std::string("one\0two three\n", 14), "four"}, 2},
        {"empty", {""}, 0},
        {"punctuationAndBlanks", {"  a-b\tc,d.e  \n"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.text);
        EXPECT_EQ(W->CountWords(), c.words);
    }
    SetText({"one two\n", "three"});
    Command(CM_WORDCOUNT);
    ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
    EXPECT_EQ(PwMessageBoxCalls()[0].Text, "The document contains 3 words.");
    EXPECT_EQ(PwMessageBoxCalls()[0].Caption, "Penwright");
    EXPECT_EQ(PwMessageBoxCalls()[0].Flags, MB_OK);
    EXPECT_EQ(PwMessageBoxCalls()[0].Owner, W->HWindow);
}

TEST_F(ToolsTest, WordCountAgreesWithAByteByByteCount)
{
    // The fixed seed gives the same texts on every run. The alphabet includes the characters next
    // to the digit and letter ranges, such as @ and [ around A to Z, where a comparison off by one
    // would show.
    std::mt19937 rng(5);
    // NUL ends a line's count; long runs cross the blocks the count reads.
    const char alphabet[] = "aZ09 \t-'\xE9\x80_\x7F\xFF@[`{/:\0azAZ";
    for (int round = 0; round < 200; ++round) {
        Lines text;
        int32_t expected = 0;
        for (uint32_t n = 1 + rng() % 6; n > 0; --n) {
            std::string line;
            // One line in four, on average, gets 0 here and keeps its NULs; in the others they
            // become q, so that long lines are counted to their end.
            const uint32_t nuls = rng() % 4; // mostly lines without NUL
            for (uint32_t k = rng() % 90; k > 0; --k) {
                char c = alphabet[rng() % (sizeof alphabet - 1)];
                if (c == 0 && nuls) c = 'q';
                line += c;
            }
            bool inWord = false;
            for (unsigned char c : line) {
                if (c == 0) break;
                // The limit of 0x80 keeps the result independent of the locale, in which isalnum
                // might accept accented letters.
                const bool w = std::isalnum(c) && c < 0x80;
                // Adds one at the first character of each run: "aZ 9" adds at a and at 9, giving
                // 2.
                expected += w && !inWord;
                inWord = w;
            }
            text.push_back(line + "\n");
        }
        SetText(text);
        EXPECT_EQ(W->CountWords(), expected) << round;
    }
}

// ---------------------------------------------------------------- Clear All

TEST_F(ToolsTest, ClearAllDeletesEverythingUndoably)
{
    SetText({"ab\n", "cd"});
    Place(1);
    Command(CM_CLEARALL);
    EXPECT_EQ(Joined(), "");
    EXPECT_TRUE(W->Modified);
    // A single Undo must bring back both lines, so clearing is one step.
    W->Undo();
    EXPECT_EQ(Joined(), "ab\ncd");
}

// ---------------------------------------------------------------- toggles, options, panes

TEST_F(ToolsTest, TogglesAndTheirEnablers)
{
    SetText({"abc def ghi\n"});
    // The same enabler is passed again after the command, so the check mark has to be set afresh
    // on each call.
    RecordingEnabler wrap(CM_WORDWRAP);
    W->CeWordWrap(wrap);
    EXPECT_EQ(wrap.Check, TCommandEnabler::Unchecked);
    EXPECT_TRUE(wrap.Enabled);
    Command(CM_WORDWRAP);
    EXPECT_TRUE(W->WordWrap);
    W->CeWordWrap(wrap);
    EXPECT_EQ(wrap.Check, TCommandEnabler::Checked);
    Command(CM_WORDWRAP);
    EXPECT_FALSE(W->WordWrap);
    EXPECT_FALSE(Ini.Wrap);

    RecordingEnabler dos(CM_DOSTEXT);
    W->CeDosText(dos);
    EXPECT_EQ(dos.Check, TCommandEnabler::Unchecked);
    EXPECT_FALSE(dos.GetHandled()); // the state is left to the route's rule
    Command(CM_DOSTEXT);
    EXPECT_TRUE(W->DosDisplay);
    EXPECT_STREQ(W->FaceName, "Terminal");
    W->CeDosText(dos);
    EXPECT_EQ(dos.Check, TCommandEnabler::Checked);
    // The second command has to restore the font along with the mode, not just clear the flag.
    Command(CM_DOSTEXT);
    EXPECT_FALSE(W->DosDisplay);
    EXPECT_STREQ(W->FaceName, "Courier New");
    EXPECT_FALSE(Ini.Dos);

    RecordingEnabler always(CM_CONVERT);
    W->CeAlwaysEnabled(always);
    EXPECT_TRUE(always.Enabled);
}

TEST_F(ToolsTest, DisplayOptionsComeFromTheSettings)
{
    // Settings reach the window when ApplyDisplayOptions is called. The tab size depends on the
    // mode: 8 comes from the DOS settings, and after the switch to Windows display the window goes
    // back to 4.
    Ini.UndoLimit = 77;
    Ini.AutoIndent = true;
    Ini.DosText.TabSize = 8;
    W->DosDisplay = true;
    W->ApplyDisplayOptions();
    EXPECT_EQ(W->GetUndoLimit(), 77);
    EXPECT_TRUE(W->AutoIndent);
    EXPECT_EQ(W->TabSize, 8);
    EXPECT_STREQ(W->FaceName, "Terminal");
    EXPECT_FALSE(W->WordWrap);
    Ini.AutoIndent = false;
    W->DosDisplay = false;
    W->ApplyDisplayOptions();
    EXPECT_FALSE(W->AutoIndent);
    EXPECT_EQ(W->TabSize, 4);
}

TEST_F(ToolsTest, StatusPaneTexts)
{
    struct Case {
        const char* name;
        Lines text;
        uint32_t caret;
        const char* lines;
        const char* position;
    };
    // Rows and columns count from 0, and a tab is one column: caret 5 less the 3 bytes of "ab\n"
    // gives column 2, behind "c" and the tab. A final LF does not add a line to the count, and a
    // single line takes the singular.
    const Case cases[] = {
        {"empty", {""}, 0, "1 line", "row: 0; col: 0"},
        {"twoLines", {"ab\n", "c\td"}, 5, "2 lines", "row: 1; col: 2"},
        {"oneLineWithLF", {"abc\n"}, 3, "1 line", "row: 0; col: 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.text);
        Place(c.caret);
        RecordingEnabler count(IDG_LINECOUNT), position(IDG_POSITION);
        W->CeLineCount(count);
        W->CePosition(position);
        EXPECT_EQ(count.Text, c.lines);
        EXPECT_EQ(position.Text, c.position);
        // The panes set their text without marking the enabler as handled.
        EXPECT_FALSE(count.GetHandled());
        EXPECT_FALSE(position.GetHandled());
    }
}

} // namespace
