// Randomized editing: long random sequences of typing, Return, Backspace,
// Delete, overtype, selections, clipboard, undo, redo, word-wrap switches and
// window resizes, each step checked against a plain copy of the text (with a
// history of copies for undo and redo) and against the storage rules of the
// line array. Undoing everything at the end gives back the starting text.
//
// PENWRIGHT_RANDOM_STEPS sets the step count (default 3000), and
// PENWRIGHT_RANDOM_SEED the seed (default fixed); a failure prints both.
// PENWRIGHT_RANDOM_WRAP=0 keeps word wrap off (to tell faults of the wrapped
// storage from the rest).
#include <cstdlib>
#include <random>
#include <sstream>

#include "input/pane_fixture.h"

using namespace pane;

namespace {

// An unset or empty variable gives the fallback. Text that is not a number gives 0 instead,
// because strtoul returns 0 when it finds no digits, so a mistyped step count runs no random steps
// at all.
unsigned long EnvNumber(const char* name, unsigned long fallback)
{
    const char* v = std::getenv(name);
    if (!v || !*v)
        return fallback;
    return std::strtoul(v, nullptr, 10);
}

// CheckStorage accepts a soft piece only if it ends on one of these characters, so this set has to
// agree with the places where the pane's wrap pass may break.
bool IsBreak(char c) { return c == ' ' || c == '\t' || c == '-'; }

// Measures only the first n bytes, so n must not exceed s.size(). The Backspace model and the soft
// piece rule use this to measure a prefix of a line.
uint32_t Width(const std::string& s, size_t n, int tab)
{
    return DisplayWidth(s.data(), uint32_t(n), tab);
}

// The storage rules: no CR, at least one line, LF only at a line's end;
// without wrap every line but the last is a hard line; with wrap the forms a
// wrap pass leaves (no empty line but an only line, soft pieces ending on a
// break character, too-wide lines only where no break is allowed).
std::string CheckStorage(TBulkpane* w)
{
    const TBPLineArray& lines = *w->Lines;
    if (lines.size() == 0)
        return "no lines";
    const int tab = EffectiveTabSize(w->TabSize);
    // A negative column count becomes 0 here. Cast to unsigned in the comparisons below, it would
    // turn into a huge width that no line exceeds.
    const int32_t W = std::max(0, w->VisibleCols);
    for (uint32_t i = 0; i < lines.size(); ++i) {
        const std::string s = Str(lines[i]);
        const bool last = i + 1 == lines.size();
        std::ostringstream where;
        where << "line " << i << " \"" << s << "\" (W " << W << "): ";
        if (s.find('\r') != std::string::npos)
            return where.str() + "holds CR";
        // Looking at the first LF is enough to catch a second one: in "a\nb\n" it is found at 1,
        // and 2 differs from the size 4.
        const size_t lf = s.find('\n');
        if (lf != std::string::npos && lf + 1 != s.size())
            return where.str() + "LF before its end";
        const bool hard = lf != std::string::npos;
        // Without wrap the width and break rules below do not apply, so a line of any length
        // passes.
        if (!w->WordWrap) {
            if (!last && !hard)
                return where.str() + "lacks its LF";
            continue;
        }
        if (s.empty()) {
            // Only an only line, or a last line after a hard line (the place
            // after the text's final LF).
            if (!last || (i > 0 && Str(lines[i - 1]).back() != '\n'))
                return where.str() + "empty line with wrap";
            continue;
        }
        // The last line is exempt because the text may end anywhere, and a hard line because it
        // ends on its LF.
        if (!last && !hard && !IsBreak(s.back()))
            return where.str() + "soft piece not ending on a break character";
        if (Width(s, s.size(), tab) <= uint32_t(W))
            continue;
        // The last character is left out: on a hard line it is the LF, and on a soft piece a break
        // after it would leave the same piece.
        bool breakBeforeLast = false;
        for (size_t k = 0; k + 1 < s.size(); ++k)
            breakBeforeLast = breakBeforeLast || IsBreak(s[k]);
        // A too-wide hard line passes only as one unbreakable run. A soft piece may also let its
        // final break character hang over the edge: with W 5, "ab cd " is 6 wide, but its first 5
        // characters fit, so it passes. "ab cdef" fails, since it could have been broken after "ab
        // ".
        if (hard) {
            if (breakBeforeLast)
                return where.str() + "too-wide hard line that could break";
        } else if (breakBeforeLast &&
                   !(IsBreak(s.back()) && Width(s, s.size() - 1, tab) <= uint32_t(W))) {
            return where.str() + "too-wide soft piece that could break";
        }
    }
    // The caret may stand before a line's LF but not after it. For "abc\n" columns 0 to 3 are
    // valid; the place after the LF is column 0 of the next line. A line without LF also allows
    // its full length.
    auto valid = [&](int32_t line, int32_t col) {
        if (line < 0 || uint32_t(line) >= lines.size())
            return false;
        const _string& s = lines[uint32_t(line)];
        const int32_t len = int32_t(s.length());
        const bool hard = len > 0 && s[uint32_t(len - 1)] == '\n';
        return col >= 0 && col <= (hard ? len - 1 : len);
    };
    if (!valid(w->CaretLine, w->CaretCol))
        return "caret outside the text";
    if (w->HasSelection && !valid(w->AnchorLine, w->AnchorCol))
        return "anchor outside the text";
    if (w->Busy)
        return "left busy";
    return "";
}

std::string Printable(const std::string& s)
{
    std::string out;
    // Taking the bytes as unsigned keeps 0xE9 at 233, so it prints as \xe9. As a negative char it
    // would be widened to more hex digits than buf holds.
    for (unsigned char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c < 32 || c >= 127) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else
            out += char(c);
    }
    return out;
}

// Drives one pane and a plain string model side by side. Each step applies the same operation to
// both, and the history vectors mirror the pane's undo and redo stacks one entry per step. An
// object serves for one Run, since the history and the log are not reset.
class RandomEditing {
public:
    RandomEditing(unsigned long seed) : Rng(seed), P(320, 240) {}

    // Runs the steps; returns "" or what went wrong.
    std::string Run(unsigned long steps)
    {
        // The model never trims its history, so the pane must not drop old steps either. A dropped
        // step would make the stack shrink on an edit or leave the final undo short of the
        // starting text.
        P->SetUndoLimit(-1);
        P->TabSize = 4;
        std::string start;
        for (int i = 0, n = Pick(1, 6); i < n; ++i)
            start += RandomText(Pick(0, 30), false) + "\n";
        std::vector<std::string> lines;
        // Every generated line ends with LF, so find always succeeds here. "ab\n\n" is split into
        // "ab\n" and "\n", each piece keeping its LF.
        for (size_t a = 0; a < start.size();) {
            const size_t b = start.find('\n', a);
            lines.push_back(start.substr(a, b - a + 1));
            a = b + 1;
        }
        P.SetLines(lines);
        P.Caret(0, 0);
        // Comes after the text and caret are set, so that both the pane and the model begin with
        // an empty history.
        P->ClearUndo();
        Text = start;
        // Boxes recorded earlier must not be blamed on this run. The handler answers each new box
        // with OK, and the loop below then reports it as an error.
        PwClearMessageBoxCalls();
        PwSetMessageBoxHandler([](const PwMessageBoxCall&) { return IDOK; });

        for (Step = 0; Step < steps; ++Step) {
            std::string err = OneStep();
            if (err.empty())
                err = CheckStorage(P.W);
            if (err.empty() && P.Text() != Text)
                err = "text differs from the model\n  window: " + Printable(P.Text()) +
                      "\n  model:  " + Printable(Text);
            if (err.empty() && !PwMessageBoxCalls().empty())
                err = "error box: " + PwMessageBoxCalls()[0].Text;
            // OneStep counts new records only for edits, so this comparison also covers undo and
            // redo. It is what makes calling back() on the history vectors valid in the next step.
            if (err.empty() && P->CanUndo() != !UndoTexts.empty())
                err = "undo availability differs from the model";
            if (err.empty() && (P->RedoStack->Count() != 0) != !RedoTexts.empty())
                err = "redo availability differs from the model";
            if (!err.empty())
                return Report(err);
            // Events are pumped only now and then, so that steps also run while messages are still
            // waiting.
            if (Step % 16 == 0)
                PwProcessEvents();
        }
        // Undo everything: the starting text comes back.
        while (P->CanUndo())
            P.Command(CM_EDITUNDO);
        PwClearMessageBoxHandler();
        if (P.Text() != start)
            return Report("undoing everything gives\n  " + Printable(P.Text()) + "\n  not\n  " +
                          Printable(start));
        if (std::string err = CheckStorage(P.W); !err.empty())
            return Report("after undoing everything: " + err);
        return "";
    }

private:
    // Both ends are included. All random choices go through here and draw from the one generator,
    // so adding, removing or reordering a call changes the whole sequence a seed produces.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Rng); }
    bool Chance(int percent) { return Pick(0, 99) < percent; }

    char RandomChar()
    {
        // The limits are cumulative: 14% spaces, 4% tabs, 4% hyphens, 2% the byte 0xE9 and 76%
        // word characters. About one character in five is thus a possible wrap point.
        const int r = Pick(0, 99);
        if (r < 14)
            return ' ';
        if (r < 18)
            return '\t';
        if (r < 22)
            return '-';
        if (r < 24)
            return char(0xE9);
        return "abcdefghijklmnopqrstuvwxyz0123456789_"[Pick(0, 36)];
    }
    std::string RandomText(int n, bool lineEnds)
    {
        // n counts items, not bytes: a "\r\n" adds two, so the result can be longer than n.
        // Without lineEnds it holds no line end, which Run needs to build its starting lines one
        // by one.
        std::string s;
        for (int i = 0; i < n; ++i) {
            if (lineEnds && Chance(12))
                s += Chance(30) ? "\r\n" : "\n";
            else
                s += RandomChar();
        }
        return s;
    }

    // The edit's model: replace [lo, hi) by `with`; the caret after it.
    void Replace(uint32_t lo, uint32_t hi, const std::string& with)
    {
        // Offsets are byte positions in Text, with lo <= hi; a lo past the end would make
        // std::string throw. Operations that change nothing, such as Backspace at offset 0, skip
        // this call and so the caret check too.
        Text.replace(lo, hi - lo, with);
        ExpectCaret = lo + uint32_t(with.size());
        CheckCaret = true;
    }

    // Reads the pane's state first, because the operation will change it, then performs one
    // weighted random operation on the pane and on Text. After that it brings the model's history
    // up to date and compares text, caret and selection. Returns "" or the first difference found.
    std::string OneStep()
    {
        uint32_t caret = 0, anchor = 0;
        P->GetSelection(caret, anchor);
        const bool sel = P->HasSelection;
        const uint32_t lo = std::min(caret, anchor), hi = std::max(caret, anchor);
        const std::string before = Text;
        const uint32_t undoCount = P->UndoStack->Count();
        CheckCaret = false;
        bool keepsSelection = false;  // the op must keep caret and selection offsets
        bool history = true;          // the op is not Undo/Redo

        // The limits below are cumulative per thousand: typing takes 0 to 259, so 26% of the
        // steps, and Return 260 to 319, so 6%. Changing one limit shifts the share of the next
        // operation as well.
        const int r = Pick(0, 999);
        std::ostringstream op;
        if (r < 260) {  // typing
            const char c = RandomChar();
            op << "char '" << Printable(std::string(1, c)) << "'" << (P->Overwrite ? " over" : "");
            const bool over = P->Overwrite;
            P.Char(static_cast<unsigned char>(c));
            // A selection takes precedence over overtype: it is replaced and the character after
            // it stays. Otherwise overtype replaces the one character at the caret, even an LF; at
            // the end of the text the min leaves nothing to replace and the character is inserted.
            if (sel)
                Replace(lo, hi, std::string(1, c));
            else if (over)
                Replace(caret, std::min<uint32_t>(caret + 1, uint32_t(Text.size())), std::string(1, c));
            else
                Replace(caret, caret, std::string(1, c));
        } else if (r < 320) {  // Return
            std::string ins = "\n";
            if (P->AutoIndent) {
                // Must be read before the key is sent, since Return moves the caret to another
                // line. This is the stored line, which with word wrap can be a soft piece rather
                // than the whole paragraph.
                const std::string line = Str((*P->Lines)[uint32_t(P->CaretLine)]);
                // Copies the leading blanks whatever the caret column: on "\tab" the insertion is
                // "\n\t". If the line has nothing but blanks and no LF, the search gives npos and
                // the whole line is copied.
                ins += line.substr(0, line.find_first_not_of(" \t"));
            }
            op << "Return" << (P->AutoIndent ? " indent" : "");
            P.Key(VK_RETURN, Chance(10) ? Shift : None);
            Replace(sel ? lo : caret, sel ? hi : caret, ins);
        } else if (r < 400) {  // Backspace
            op << "Backspace" << (P->AutoIndent ? " indent" : "");
            uint32_t from = caret;
            if (!sel && caret > 0) {
                from = caret - 1;
                if (P->AutoIndent) {
                    const std::string line = Str((*P->Lines)[uint32_t(P->CaretLine)]);
                    const int32_t col = P->CaretCol;
                    const size_t b = line.find_first_not_of(" \t");
                    // Applies only while the caret is inside the leading blanks or right after
                    // them. At column 0 a plain Backspace joins the lines instead, and a last line
                    // of blanks only loses one character.
                    if (col > 0 && b != std::string::npos && size_t(col) <= b) {
                        // Goes back at least one character, then on to the nearest tab stop. With
                        // stops every 4 columns and six leading spaces, column 6 tries 5, stops at
                        // 4 and removes two spaces.
                        int32_t k = col - 1;
                        while (k > 0 && Width(line, size_t(k), EffectiveTabSize(P->TabSize)) %
                                            uint32_t(EffectiveTabSize(P->TabSize)) != 0)
                            --k;
                        from = caret - uint32_t(col - k);
                    }
                }
            }
            P.Key(VK_BACK, Chance(10) ? Shift : None);
            if (sel)
                Replace(lo, hi, "");
            else if (caret > 0)
                Replace(from, caret, "");
        } else if (r < 460) {  // Delete
            op << "Delete";
            P.Key(VK_DELETE);
            if (sel)
                Replace(lo, hi, "");
            else if (caret < Text.size())
                Replace(caret, caret + 1, "");
        } else if (r < 640) {  // a move, with or without Shift
            static const uint keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN,
                                        VK_HOME, VK_END, VK_PRIOR, VK_NEXT};
            const uint vk = keys[Pick(0, 7)];
            unsigned mods = (Chance(45) ? Shift : None) | (Chance(25) ? Ctrl : None);
            op << "key " << vk << " mods " << mods;
            // The model makes no claim about where the caret goes. The text must stay the same,
            // and CheckStorage then requires the caret to lie within it.
            P.Key(vk, mods);
        } else if (r < 690) {  // positioning
            // Offsets may lie up to 3 past the end, and the second can be the largest 32-bit
            // value, so out-of-range positions are tried too.
            const uint32_t a = uint32_t(Pick(0, int(Text.size()) + 3));
            const uint32_t b = Chance(10) ? 0xFFFFFFFFu : uint32_t(Pick(0, int(Text.size()) + 3));
            if (Chance(60)) {
                op << "SetSelectionOffsets " << a << " " << b;
                P->SetSelectionOffsets(a, b);
            } else {
                op << "SetCaretOffset " << a;
                P->SetCaretOffset(a);
            }
        } else if (r < 720) {  // mouse
            const int x = Pick(-10, 330), y = Pick(-10, 250);
            const TPoint at(x, y);
            if (Chance(20)) {
                op << "double click " << x << "," << y;
                P.Click(at);
                // Follows the Windows order for a double click: a full first click, then the
                // double-click message in place of the second button-down, then the release.
                SendMessage(P.Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
                SendMessage(P.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
            } else {
                const TPoint to(Pick(-10, 330), Pick(-10, 250));
                op << "drag " << x << "," << y << " to " << to.x << "," << to.y;
                P.Drag(at, {to}, Chance(20) ? Shift : None);
            }
        } else if (r < 770) {  // paste a text of our own (CR dropped, NUL kept)
            std::string t = RandomText(Pick(0, 40), true);
            // The NUL goes in the middle, and the length is passed explicitly, so the text after
            // it has to arrive as well.
            if (Chance(10))
                t.insert(t.size() / 2, 1, '\0');
            op << "InsertText \"" << Printable(t) << "\"";
            P->InsertText(t.data(), uint32_t(t.size()));
            std::string copy;
            for (char c : t)
                if (c != '\r')
                    copy += c;
            Replace(sel ? lo : caret, sel ? hi : caret, copy);
        } else if (r < 810) {  // the clipboard commands
            const int k = Pick(0, 2);
            // Without a selection, Copy and Cut fall through to Paste, which therefore runs more
            // often than one time in three.
            if (k == 0 && sel) {
                op << "Copy";
                P.Command(CM_EDITCOPY);
                Clip = Text.substr(lo, hi - lo);
                // Clipboard text ends at its first NUL, so "ab\0cd" comes back as "ab". Cut still
                // removes the whole selection from the text, NUL and all.
                Clip = Clip.substr(0, Clip.find('\0'));
                HaveClip = true;
                keepsSelection = true;
            } else if (k == 1 && sel) {
                op << "Cut";
                P.Command(CM_EDITCUT);
                Clip = Text.substr(lo, hi - lo);
                Clip = Clip.substr(0, Clip.find('\0'));
                HaveClip = true;
                Replace(lo, hi, "");
            } else if (HaveClip) {
                // Pastes only after a Copy or Cut of this run, because what the clipboard held
                // before is unknown to the model.
                op << "Paste \"" << Printable(Clip) << "\"";
                P.Command(CM_EDITPASTE);
                Replace(sel ? lo : caret, sel ? hi : caret, Clip);
            } else {
                op << "nothing";
            }
        } else if (r < 890) {  // undo
            op << "Undo";
            history = false;
            // Asked before the command, which may empty the stack. Run has checked after the
            // previous step that the pane and UndoTexts agree, so back() has an entry to return.
            const bool can = P->CanUndo();
            P.Command(CM_EDITUNDO);
            if (can) {
                // The current text moves to the redo side. For a step that only placed the caret,
                // the entry taken back equals the current text, and nothing visible changes.
                RedoTexts.push_back(Text);
                Text = UndoTexts.back();
                UndoTexts.pop_back();
            }
        } else if (r < 940) {  // redo
            op << "Redo";
            history = false;
            const bool can = P->RedoStack->Count() != 0;
            P.Command(CM_EDITREDO);
            if (can) {
                UndoTexts.push_back(Text);
                Text = RedoTexts.back();
                RedoTexts.pop_back();
            }
        } else if (r < 960) {  // word wrap on or off
            // Chance stands first so that its random number is drawn even when the variable keeps
            // wrap off; the other order would shift the numbers drawn after it.
            const bool on = Chance(60) && EnvNumber("PENWRIGHT_RANDOM_WRAP", 1) != 0;
            op << "SetWordWrap " << on;
            P->SetWordWrap(on);
            keepsSelection = true;
        } else if (r < 980) {  // a new window size
            int width = Pick(40, 600);
            if (Chance(5))
                width = Pick(0, 40);  // narrower than the margins
            const int height = Pick(60, 400);
            op << "resize " << width << "x" << height;
            P->MoveWindow(0, 0, width, height, true);
            // Lets waiting messages run before the selection is compared, so that effects of the
            // resize show up in this step and not in a later one.
            PwProcessEvents();
            keepsSelection = true;
        } else if (r < 990) {  // the Insert key
            const bool on = Chance(50);
            op << "Insert toggle " << on;
            // The toggle state is set before the key arrives, and Overwrite must then equal it.
            // Simply flipping Overwrite on each key press would fail here whenever the state did
            // not change.
            SetInsertToggle(on);
            P.Key(VK_INSERT);
            if (P->Overwrite != on)
                return "Insert did not follow the toggle";
        } else {
            P->AutoIndent = !P->AutoIndent;
            op << "AutoIndent " << P->AutoIndent;
        }
        op << "  @" << caret << "/" << anchor << (sel ? " sel" : "") << " L" << P->CaretLine
           << "C" << P->CaretCol;
        LastBefore = before;
        Log.push_back(op.str());
        // Keeps the last 25 operations, enough to show what led to a failure without printing the
        // whole run.
        if (Log.size() > 25)
            Log.erase(Log.begin());

        // Undo and Redo have already moved their entries between the two vectors, so they are left
        // out here.
        if (history) {
            // A new undo step is one new position record on the undo stack.
            const uint32_t now = P->UndoStack->Count();
            uint32_t positions = 0;
            // Index 0 is taken as the newest record: if the stack grew from 10 to 13, entries 0 to
            // 2 are looked at. The first condition guards the unsigned subtraction when the stack
            // is smaller than before.
            for (uint32_t i = 0; now > undoCount && i < now - undoCount; ++i)
                positions += P->UndoStack->At(i)->IsPosition() ? 1 : 0;
            if (now < undoCount)
                return "the undo stack shrank on an edit";
            // A text change is one step; caret placements (a double click
            // places twice) may make several steps without text.
            if (Text != before && positions != 1)
                return "a text change made " + std::to_string(positions) + " undo steps";
            // Several records are possible only when the text did not change, so each copy pushed
            // is then the current text as well.
            for (uint32_t i = 0; i < positions; ++i)
                UndoTexts.push_back(before);
            // A new step ends the chance to redo. Operations that record nothing leave the redo
            // history alone, and Run compares this with the pane's redo stack.
            if (positions > 0)
                RedoTexts.clear();
        }
        if (P.Text() != Text)
            return "text differs from the model\n  window: " + Printable(P.Text()) +
                   "\n  model:  " + Printable(Text);
        if (CheckCaret) {
            // Right after the new text, also when it ends with an LF at the
            // very end of the text: the caret then stands on the empty last
            // line after that LF.
            uint32_t c2 = 0, a2 = 0;
            P->GetSelection(c2, a2);
            if (P->HasSelection || c2 != ExpectCaret) {
                std::ostringstream s;
                s << "caret after the edit at " << c2 << (P->HasSelection ? " with selection" : "")
                  << ", expected " << ExpectCaret;
                return s.str();
            }
        }
        if (keepsSelection) {
            uint32_t c2 = 0, a2 = 0;
            P->GetSelection(c2, a2);
            // Compares offsets rather than line and column, since a new wrap width may move the
            // same place to another line.
            if (P->HasSelection != sel || c2 != caret || a2 != anchor) {
                std::ostringstream s;
                s << "selection moved: " << caret << "/" << anchor << (sel ? " shown" : "")
                  << " became " << c2 << "/" << a2 << (P->HasSelection ? " shown" : "");
                return s.str();
            }
        }
        return "";
    }

    std::string Report(const std::string& what)
    {
        // Run leaves through here on a failure, so the handler has to be removed at this point
        // too. A failure after the loop shows the step count as its step number.
        PwClearMessageBoxHandler();
        std::ostringstream s;
        s << "step " << Step << ": " << what << "\n  text before the step: " << Printable(LastBefore)
          << "\n  last operations (caret/anchor before each; line and column after):";
        for (const std::string& l : Log)
            s << "\n    " << l;
        s << "\n  wrap " << P->WordWrap << ", VisibleCols " << P->VisibleCols << ", lines:";
        for (const std::string& l : P.LinesNow())
            s << "\n    \"" << Printable(l) << "\"";
        return s.str();
    }

    std::mt19937 Rng;
    Pane P;
    // Equals the pane's text between steps, which is why offsets read from the pane can be used
    // directly as positions in it.
    std::string Text;
    // The last entry is the text that the next undo or redo should bring back.
    std::vector<std::string> UndoTexts, RedoTexts;
    std::string Clip;
    // Needed as a separate flag because an empty Clip can be a real result, when the copied text
    // begins with a NUL.
    bool HaveClip = false;
    // Has a meaning only in a step that called Replace, which also sets CheckCaret.
    uint32_t ExpectCaret = 0;
    bool CheckCaret = false;
    unsigned long Step = 0;
    std::vector<std::string> Log;
    std::string LastBefore;
};

TEST(RandomEditing, MatchesPlainTextModel)
{
    const unsigned long steps = EnvNumber("PENWRIGHT_RANDOM_STEPS", 3000);
    const unsigned long seed = EnvNumber("PENWRIGHT_RANDOM_SEED", 20240607);
    RandomEditing run(seed);
    const std::string err = run.Run(steps);
    if (!err.empty())
        ADD_FAILURE() << "seed " << seed << " (PENWRIGHT_RANDOM_SEED), steps " << steps << "\n"
                      << err;
}

// A few more seeds with fewer steps each, so CI covers more starting texts.
TEST(RandomEditing, SeveralSeeds)
{
    // The default gives 3000 / 6 + 1 = 501 steps. The added 1 keeps at least one step when the
    // variable is below 6.
    const unsigned long steps = EnvNumber("PENWRIGHT_RANDOM_STEPS", 3000) / 6 + 1;
    for (unsigned long seed = 1; seed <= 3; ++seed) {
        // A new object for each seed gives a new pane and an empty history. ADD_FAILURE does not
        // end the test, so the remaining seeds still run after one fails.
        RandomEditing run(seed);
        const std::string err = run.Run(steps);
        if (!err.empty())
            ADD_FAILURE() << "seed " << seed << " (PENWRIGHT_RANDOM_SEED), steps " << steps << "\n"
                          << err;
    }
}

} // namespace
