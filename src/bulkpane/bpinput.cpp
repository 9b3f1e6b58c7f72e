// TBulkpane's input side: the key map, typed characters, the mouse (press with
// capture and automatic scrolling, drag, release, double click, context
// menu), hit testing, and every caret-movement and positioning operation.
//
// Every movement reads the Shift key itself when it runs. Selection drawing is
// XOR: moving one end of a shown selection inverts exactly the span between
// the old and the new place of that end; dropping it inverts anchor to caret.
#include "bulkpane.h"

#include <algorithm>

#include "menu.h"
#include "scroller.h"

namespace {

// The window whose mouse drag is running (the mouse capture is one for the
// application, so at most one window drags at a time).
TBulkpane* DragWindow = nullptr;

bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

// ASCII digits and letters only: bytes from 0x80 up, '_' and the rest are not.
bool IsWordChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// ---------------------------------------------------------------- line facts

int32_t LineCount(const TBPLineArray& lines)
{
    return static_cast<int32_t>(lines.size());
}

const _string& LineText(const TBPLineArray& lines, int32_t line)
{
    return lines[static_cast<uint32_t>(line)];
}

int32_t LineLength(const TBPLineArray& lines, int32_t line)
{
    return static_cast<int32_t>(LineText(lines, line).length());
}

bool EndsWithLF(const TBPLineArray& lines, int32_t line)
{
    const _string& s = LineText(lines, line);
    return s.length() > 0 && s[s.length() - 1] == '\n';
}

// L - 1, except L on a last line without LF and 0 on an empty line.
int32_t EndColumn(const TBPLineArray& lines, int32_t line)
{
    const int32_t len = LineLength(lines, line);
    if (len == 0)
        return 0;
    if (line == LineCount(lines) - 1 && !EndsWithLF(lines, line))
        return len;
    return len - 1;
}

// min(col, L - 1), at least 0: the column Up, Down and the page moves keep.
int32_t ClampedColumn(const TBPLineArray& lines, int32_t line, int32_t col)
{
    return std::max(0, std::min(col, LineLength(lines, line) - 1));
}

// A line at or past the end becomes the last line (a negative one line 0); a
// column that is negative or not less than L becomes the end column.
void ClampPosition(const TBPLineArray& lines, int32_t& line, int32_t& col)
{
    line = std::clamp(line, 0, LineCount(lines) - 1);
    if (col < 0 || col >= LineLength(lines, line))
        col = EndColumn(lines, line);
}

} // namespace

// ---------------------------------------------------------------- selection

void TBulkpane::ShiftSelect(bool shift)
{
    if (shift && !HasSelection) {
        HasSelection = true;
        AnchorLine = CaretLine;
        AnchorCol = CaretCol;
    } else if (!shift && HasSelection) {
        InvertRange(AnchorLine, AnchorCol, CaretLine, CaretCol);
        HasSelection = false;
    }
}

// The end of a move: the caret goes to (line, col), a shown selection follows.
void TBulkpane::MoveCaretTo(int32_t line, int32_t col)
{
    if (HasSelection)
        InvertRange(CaretLine, CaretCol, line, col);
    CaretLine = line;
    CaretCol = col;
    UpdateCaret(true);
}

// Left and Right start a selection with Shift, and without Shift collapse a
// shown one to its earlier (toEnd false) or later end. True when the
// collapse was the whole move.
bool TBulkpane::CollapseOrExtend(bool toEnd)
{
    const bool shift = KeyDown(VK_SHIFT);
    if (HasSelection && !shift) {
        InvertRange(AnchorLine, AnchorCol, CaretLine, CaretCol);
        const bool anchorFirst = AnchorLine < CaretLine ||
                                 (AnchorLine == CaretLine && AnchorCol < CaretCol);
        if (anchorFirst != toEnd) {
            CaretLine = AnchorLine;
            CaretCol = AnchorCol;
        }
        HasSelection = false;
        UpdateCaret(true);
        return true;
    }
    if (shift && !HasSelection)
        ShiftSelect(true);
    return false;
}

void TBulkpane::GetSelection(uint32_t& caretOffset, uint32_t& anchorOffset)
{
    caretOffset = LineColToOffset(CaretLine, CaretCol);
    anchorOffset = HasSelection ? LineColToOffset(AnchorLine, AnchorCol) : caretOffset;
}

// ---------------------------------------------------------------- movement

void TBulkpane::MoveLeft()
{
    if (CollapseOrExtend(false))
        return;
    int32_t line = CaretLine, col = CaretCol;
    if (col > 0) {
        --col;
    } else if (line > 0) {
        --line;
        col = std::max(0, LineLength(*Lines, line) - 1);
    }
    MoveCaretTo(line, col);
}

void TBulkpane::MoveRight()
{
    if (CollapseOrExtend(true))
        return;
    int32_t line = CaretLine, col = CaretCol;
    if (col < LineLength(*Lines, line) - 1) {
        ++col;
    } else if (line < LineCount(*Lines) - 1) {
        ++line;
        col = 0;
    } else {
        col = EndColumn(*Lines, line);
    }
    MoveCaretTo(line, col);
}

void TBulkpane::MoveUp()
{
    ShiftSelect(KeyDown(VK_SHIFT));
    if (CaretLine > 0)
        MoveCaretTo(CaretLine - 1, ClampedColumn(*Lines, CaretLine - 1, CaretCol));
    else
        MoveCaretTo(CaretLine, CaretCol);
}

void TBulkpane::MoveDown()
{
    ShiftSelect(KeyDown(VK_SHIFT));
    if (CaretLine < LineCount(*Lines) - 1)
        MoveCaretTo(CaretLine + 1, ClampedColumn(*Lines, CaretLine + 1, CaretCol));
    else
        MoveCaretTo(CaretLine, CaretCol);
}

void TBulkpane::MoveLineEnd()
{
    ShiftSelect(KeyDown(VK_SHIFT));
    MoveCaretTo(CaretLine, EndColumn(*Lines, CaretLine));
}

void TBulkpane::MoveLineStart()
{
    ShiftSelect(KeyDown(VK_SHIFT));
    MoveCaretTo(CaretLine, 0);
}

void TBulkpane::MoveTextEnd()
{
    ShiftSelect(KeyDown(VK_SHIFT));
    const int32_t last = LineCount(*Lines) - 1;
    MoveCaretTo(last, EndColumn(*Lines, last));
}

void TBulkpane::MoveTextStart()
{
    ShiftSelect(KeyDown(VK_SHIFT));
    if (Scroller)
        Scroller->ScrollTo(0, 0);
    MoveCaretTo(0, 0);
}

// To the start of the next paragraph: past the soft pieces of this one.
void TBulkpane::MoveParagraphDown()
{
    ShiftSelect(KeyDown(VK_SHIFT));
    const int32_t count = LineCount(*Lines);
    int32_t i = CaretLine;
    while (i < count && LineLength(*Lines, i) > 0 && !EndsWithLF(*Lines, i))
        ++i;
    if (i + 1 >= count) {
        MoveTextEnd();
        return;
    }
    MoveCaretTo(i + 1, 0);
}

// To the first piece of this paragraph, or of the previous one when the caret
// already stands at a paragraph start.
void TBulkpane::MoveParagraphUp()
{
    ShiftSelect(KeyDown(VK_SHIFT));
    int32_t i = CaretLine;
    if (CaretCol == 0 && i > 0)
        --i;
    for (;;) {
        if (LineLength(*Lines, i) == 0)
            break;
        if (i == 0) {
            MoveTextStart();
            return;
        }
        if (EndsWithLF(*Lines, i - 1))
            break;
        --i;
    }
    MoveCaretTo(i, 0);
}

// To the start of the previous word. Line ends are crossed only while looking
// for a word; the word itself is entered only back to its line's start.
void TBulkpane::MoveWordLeft()
{
    ShiftSelect(KeyDown(VK_SHIFT));
    int32_t line = CaretLine, col = CaretCol;
    while (line > 0 || col > 0) {
        if (col == 0) {
            --line;
            col = std::max(0, LineLength(*Lines, line) - 1);
            continue;
        }
        if (IsWordChar(LineText(*Lines, line)[static_cast<uint32_t>(col - 1)]))
            break;
        --col;
    }
    const _string& text = LineText(*Lines, line);
    while (col > 0 && IsWordChar(text[static_cast<uint32_t>(col - 1)]))
        --col;
    MoveCaretTo(line, col);
}

// To the start of the next word, or the last line's end.
void TBulkpane::MoveWordRight()
{
    ShiftSelect(KeyDown(VK_SHIFT));
    const int32_t last = LineCount(*Lines) - 1;
    int32_t line = CaretLine, col = CaretCol;
    int32_t len = LineLength(*Lines, line);
    {
        const _string& text = LineText(*Lines, line);
        while (col < len - 1 && IsWordChar(text[static_cast<uint32_t>(col)]))
            ++col;
    }
    for (;;) {
        if (col >= len - 1) {
            if (line >= last)
                break;
            ++line;
            col = 0;
            len = LineLength(*Lines, line);
        }
        if (len == 0)
            break;
        if (IsWordChar(LineText(*Lines, line)[static_cast<uint32_t>(col)]))
            break;
        ++col;
    }
    // Stepping over a last line's only character (its LF) would pass the
    // end of the text: the last line ends at its end column.
    if (line == last)
        col = std::min(col, EndColumn(*Lines, line));
    MoveCaretTo(line, col);
}

// The scroller's vertical page in lines, at least 1.
int32_t TBulkpane::PageLines()
{
    return Scroller ? std::max<int32_t>(1, Scroller->YPage) : 1;
}

void TBulkpane::MovePageDown()
{
    ShiftSelect(KeyDown(VK_SHIFT));
    const int32_t page = PageLines();
    if (Scroller)
        Scroller->ScrollTo(Scroller->XPos, Scroller->YPos + page);
    const int32_t line = static_cast<int32_t>(
        std::min<int64_t>(int64_t(CaretLine) + page, LineCount(*Lines) - 1));
    MoveCaretTo(line, ClampedColumn(*Lines, line, CaretCol));
}

void TBulkpane::MovePageUp()
{
    ShiftSelect(KeyDown(VK_SHIFT));
    const int32_t page = PageLines();
    if (Scroller)
        Scroller->ScrollTo(Scroller->XPos, Scroller->YPos - page);
    const int32_t line = std::max(CaretLine - page, 0);
    MoveCaretTo(line, ClampedColumn(*Lines, line, CaretCol));
}

// ---------------------------------------------------------------- positioning

void TBulkpane::SetCaret(int32_t line, int32_t col)
{
    if (HasSelection) {
        InvertRange(AnchorLine, AnchorCol, CaretLine, CaretCol);
        HasSelection = false;
    }
    ClampPosition(*Lines, line, col);
    CaretLine = line;
    CaretCol = col;
    UpdateCaret(true);
}

void TBulkpane::SetSelection(int32_t line1, int32_t col1, int32_t line2, int32_t col2)
{
    if (HasSelection)
        InvertRange(AnchorLine, AnchorCol, CaretLine, CaretCol);
    HasSelection = true;
    ClampPosition(*Lines, line1, col1);
    ClampPosition(*Lines, line2, col2);
    CaretLine = line1;
    CaretCol = col1;
    AnchorLine = line2;
    AnchorCol = col2;
    InvertRange(CaretLine, CaretCol, AnchorLine, AnchorCol);
    UpdateCaret(true);
}

// An offset past the end stands for the end of the text.
void TBulkpane::SetSelectionOffsets(uint32_t start, uint32_t end)
{
    int32_t caretLine, caretCol, anchorLine, anchorCol;
    OffsetToLineCol(start, caretLine, caretCol);
    OffsetToLineCol(end, anchorLine, anchorCol);
    SetSelection(caretLine, caretCol, anchorLine, anchorCol);
}

void TBulkpane::SetCaretOffset(uint32_t offset)
{
    int32_t line, col;
    OffsetToLineCol(offset, line, col);
    SetCaret(line, col);
}

// Selects the word around the caret: caret at its start, anchor after its end.
void TBulkpane::SelectWord()
{
    if (HasSelection) {
        HasSelection = false;
        InvertRange(AnchorLine, AnchorCol, CaretLine, CaretCol);
    }
    const _string& text = LineText(*Lines, CaretLine);
    const int32_t len = static_cast<int32_t>(text.length());
    AnchorLine = CaretLine;
    AnchorCol = std::min(CaretCol, len);
    while (CaretCol > 0 && CaretCol <= len && IsWordChar(text[static_cast<uint32_t>(CaretCol - 1)]))
        --CaretCol;
    while (AnchorCol < len && IsWordChar(text[static_cast<uint32_t>(AnchorCol)]))
        ++AnchorCol;
    if (CaretCol != AnchorCol) {
        HasSelection = true;
        InvertRange(CaretLine, CaretCol, AnchorLine, AnchorCol);
    }
    UpdateCaret(true);
}

// ---------------------------------------------------------------- hit testing

void TBulkpane::PointToLineCol(const TPoint& point, int32_t& line, int32_t& col)
{
    const int64_t lineHeight = std::max<int32_t>(1, LineHeight);
    const int64_t charWidth = std::max<int32_t>(1, CharWidth);
    const int64_t xPos = Scroller ? Scroller->XPos : 0;
    const int64_t yPos = Scroller ? Scroller->YPos : 0;

    int64_t l = (point.y + yPos * lineHeight - TopMargin) / lineHeight;
    l = std::clamp<int64_t>(l, 0, LineCount(*Lines) - 1);
    line = static_cast<int32_t>(l);

    // The display column nearest to the point.
    const int64_t x = (point.x + xPos * charWidth - LeftMargin + charWidth / 2) / charWidth;

    // The largest k whose display width is at most x.
    const _string& text = LineText(*Lines, line);
    const int64_t len = text.length();
    const int64_t tab = EffectiveTabSize(TabSize);
    int64_t k = 0, width = 0;
    if (x >= 0) {
        while (k < len) {
            const int64_t next = text[static_cast<uint32_t>(k)] == '\t'
                                     ? width + tab - width % tab
                                     : width + 1;
            if (next > x)
                break;
            width = next;
            ++k;
        }
    }
    if (len == 0)
        k = 0;
    else if (EndsWithLF(*Lines, line))
        k = std::min(k, len - 1);
    col = static_cast<int32_t>(k);
}

// ---------------------------------------------------------------- keyboard

void TBulkpane::EvKeyDown(uint32_t key, uint32_t, uint32_t)
{
    bool defaultAfter = false;
    // Input during a mouse drag would edit with Busy set, unrecorded for
    // undo, and move the selection under the drag: only Insert is taken.
    if (DragWindow == this && key != VK_INSERT) {
        DefaultProcessing();
        return;
    }
    BulkpaneGuard(this, BP_SOURCE_BULKPANE, __LINE__, [&] {
        const bool ctrl = KeyDown(VK_CONTROL);
        switch (key) {
        case VK_LEFT:
            ctrl ? MoveWordLeft() : MoveLeft();
            break;
        case VK_RIGHT:
            ctrl ? MoveWordRight() : MoveRight();
            break;
        case VK_UP:
            ctrl ? MoveParagraphUp() : MoveUp();
            break;
        case VK_DOWN:
            ctrl ? MoveParagraphDown() : MoveDown();
            break;
        case VK_HOME:
            ctrl ? MoveTextStart() : MoveLineStart();
            break;
        case VK_END:
            ctrl ? MoveTextEnd() : MoveLineEnd();
            break;
        case VK_PRIOR:
            ctrl ? MoveTextStart() : MovePageUp();
            break;
        case VK_NEXT:
            ctrl ? MoveTextEnd() : MovePageDown();
            break;
        case VK_DELETE:
            DeleteSelection();
            break;
        case VK_BACK:
            KeyBackspace();
            break;
        case VK_RETURN:
            KeyReturn();
            break;
        case VK_INSERT:
            ToggleOverwrite();
            defaultAfter = true;
            break;
        default:
            defaultAfter = true;
            break;
        }
    });
    if (defaultAfter)
        DefaultProcessing();
}

void TBulkpane::KeyBackspace()
{
    // Read-only: no step of it, so the caret does not move left either.
    if (ReadOnly)
        return;
    if (HasSelection) {
        DeleteSelection();
        return;
    }
    if (CaretLine == 0 && CaretCol == 0)
        return;
    if (AutoIndent) {
        UnindentBackspace();
        return;
    }
    // The move left is part of the deletion, not a caret place of its own.
    const TPlace place = CurrentPlace();
    const bool busy = Busy;
    Busy = true;
    MoveLeft();
    Busy = busy;
    DeleteFrom(place, true);
}

// A line end; under auto indent followed by the caret line's leading blanks
// (taken from column 0 whatever the caret column).
void TBulkpane::KeyReturn()
{
    if (!AutoIndent) {
        InsertText("\n", 1);
        return;
    }
    const _string& line = LineText(*Lines, CaretLine);
    uint32_t n = 0;
    while (n < line.length() && (line[n] == ' ' || line[n] == '\t'))
        ++n;
    _string text(1, '\n');
    text.append_bytes(line.c_str(), n);
    InsertText(text.c_str(), text.length());
}

// Overtype follows the Insert key's toggle; the caret is a block one cell wide
// in overtype mode and the system's thin caret otherwise.
void TBulkpane::ToggleOverwrite()
{
    DestroyCaret();
    Overwrite = (GetKeyState(VK_INSERT) & 1) != 0;
    CreateCaret(GetHandle(), nullptr, Overwrite ? CharWidth : 0, FontHeight);
    UpdateCaret(false);
    ShowCaret(GetHandle());
}

void TBulkpane::EvChar(uint32_t key, uint32_t, uint32_t)
{
    DefaultProcessing();
    if (DragWindow == this)
        return;
    if (key > 0xFF || (key < 32 && key != '\t'))
        return;
    const char c = static_cast<char>(key);
    if (Overwrite)
        TypeOverText(&c, 1);
    else
        InsertText(&c, 1);
}

void TBulkpane::EvKeyUp(uint32_t key, uint32_t, uint32_t)
{
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        UpdateScrollRanges();
        UpdateCaret(true);
        break;
    default:
        break;
    }
    DefaultProcessing();
}

// ---------------------------------------------------------------- mouse

void TBulkpane::EvLButtonDown(uint32_t modKeys, const TPoint& point)
{
    if (Busy)
        return;
    ShiftSelect(KeyDown(VK_SHIFT));
    Busy = true;
    DragWindow = this;
    int32_t line, col;
    PointToLineCol(point, line, col);
    if (!HasSelection) {
        CaretLine = AnchorLine = line;
        CaretCol = AnchorCol = col;
        HasSelection = true;
    }
    InvertRange(line, col, CaretLine, CaretCol);
    CaretLine = line;
    CaretCol = col;
    UpdateCaret(true);

    // Captures the mouse and runs the local loop until the button is up,
    // scrolling toward the pointer while it is outside the client area.
    TWindow::EvLButtonDown(modKeys, point);

    // The loop also ends when the release was lost (it went to another
    // window, or the capture was taken away): end the drag where the caret
    // stands, as the release would, or Busy would stay set for good.
    if (DragWindow == this && Scroller && Scroller->AutoMode && IsWindow())
        EndDrag();
}

void TBulkpane::DragTo(const TPoint& point)
{
    int32_t line, col;
    PointToLineCol(point, line, col);
    if (HasSelection)
        InvertRange(CaretLine, CaretCol, line, col);
    CaretLine = line;
    CaretCol = col;
}

void TBulkpane::EndDrag()
{
    DragWindow = nullptr;
    Busy = false;
    if (HasSelection && CaretLine == AnchorLine && CaretCol == AnchorCol) {
        HasSelection = false;
        InvertRange(CaretLine, CaretCol, AnchorLine, AnchorCol);
    }
    UpdateCaret(true);
}

void TBulkpane::EvMouseMove(uint32_t modKeys, const TPoint& point)
{
    DefaultProcessing();
    if (!Busy || DragWindow != this)
        return;
    DragTo(point);
    // A move without the left button ends the capture loop as a release
    // does (the release went elsewhere): end the drag here, else Busy would
    // stay set and every later press be ignored.
    if (!(modKeys & MK_LBUTTON))
        EndDrag();
    else
        UpdateCaret(true);
}

void TBulkpane::EvLButtonUp(uint32_t, const TPoint& point)
{
    DefaultProcessing();
    if (!Busy || DragWindow != this)
        return;
    DragTo(point);
    EndDrag();
}

void TBulkpane::EvLButtonDblClk(uint32_t, const TPoint&)
{
    DefaultProcessing();
    SelectWord();
}

void TBulkpane::EvRButtonDown(uint32_t, const TPoint& point)
{
    TPoint screen = point;
    ClientToScreen(screen);
    EvContextMenu(GetHandle(), screen.x, screen.y);
}

// The press showed the menu already; the release's default processing
// would ask for it again (also after Escape closed it with the button
// still down).
void TBulkpane::EvRButtonUp(uint32_t, const TPoint&) {}

void TBulkpane::EvContextMenu(HWND, int x, int y)
{
    if (TPopupMenu* menu = GetContextMenu())
        menu->TrackPopupMenu(TPM_RIGHTBUTTON, x, y, 0, GetHandle());
    else
        DefaultProcessing();
}
