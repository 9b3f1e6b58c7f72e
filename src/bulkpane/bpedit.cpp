// TBulkpane: the operations that change the text, and the clipboard.
//
// Every change is one replacement of a range by a text (ReplaceRange): it
// builds the new lines, puts them in place, hands the changed line to Reflow,
// records itself for undo with the offset where its text starts, and places
// the caret by offset (which records the position closing the step).
// The position conversions walk the lines from the top (O(lines) each):
// InsertText makes two (the caret offset, SetCaretOffset) besides the one of
// UpdateCaret's recording.
#include "bulkpane.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "clipboard.h"

namespace {

constexpr const char* kSource = BP_SOURCE_BULKPANE;

// The text without its CR characters; `lfs` gets the count of its LFs.
_string WithoutCR(const char* text, uint32_t length, uint32_t& lfs)
{
    lfs = 0;
    if (!text || !length) return _string();
    uint32_t crs = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (text[i] == '\r')
            ++crs;
        else if (text[i] == '\n')
            ++lfs;
    }
    if (!crs) return _string(text, text + length);
    _string copy;
    copy.reserve(length - crs + 1);
    uint32_t run = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (text[i] != '\r') continue;
        if (i > run) copy.append_bytes(text + run, i - run);
        run = i + 1;
    }
    if (length > run) copy.append_bytes(text + run, length - run);
    return copy;
}

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

bool EndsWithLF(const _string& s) { return !s.empty() && s[s.length() - 1] == '\n'; }

const char kTooLarge[] = "This change would make the document larger than 4,294,967,295 characters.";

uint64_t PretendedLength = 0;

// The text from (l1, c1) to (l2, c2), `length` characters, every byte kept.
_string RangeText(const TBPLineArray& lines, uint32_t l1, uint32_t c1, uint32_t l2, uint32_t c2, uint32_t length)
{
    if (l1 == l2) return _string(lines[l1], c1, c2 - c1);
    _string text;
    text.reserve(length + 1);
    text.append(lines[l1], c1, npos);
    for (uint32_t i = l1 + 1; i < l2; ++i) text.append(lines[i]);
    text.append(lines[l2], 0, c2);
    return text;
}

// Closes the clipboard when the operation ends, also by a failure.
class ClipboardScope {
public:
    explicit ClipboardScope(HWND owner) : IsOpen(OpenClipboard(owner)) {}
    ~ClipboardScope()
    {
        if (IsOpen) CloseClipboard();
    }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;
    const bool IsOpen;
};

} // namespace

template <class F>
bool TBulkpane::EditGuarded(int line, F&& body)
{
    const uint64_t failures = EditFailures;
    if (!BulkpaneGuard(this, kSource, line, body)) ++EditFailures;
    return EditFailures == failures;
}

uint32_t TBulkpane::CaretLineClamped() const
{
    return uint32_t(std::clamp<int32_t>(CaretLine, 0, int32_t(Lines->size() - 1)));
}

void TBulkpane::OrderedSelection(uint32_t& line1, uint32_t& col1, uint32_t& line2, uint32_t& col2)
{
    const uint32_t last = Lines->size() - 1;
    auto clamp = [&](int32_t line, int32_t col, uint32_t& l, uint32_t& c) {
        l = line < 0 ? 0 : std::min(uint32_t(line), last);
        c = col < 0 ? 0 : std::min(uint32_t(col), (*Lines)[l].length());
    };
    clamp(CaretLine, CaretCol, line1, col1);
    clamp(AnchorLine, AnchorCol, line2, col2);
    if (line2 < line1 || (line2 == line1 && col2 < col1)) {
        std::swap(line1, line2);
        std::swap(col1, col2);
    }
}

// ---------------------------------------------------------------------------
// The one change of the text

void BPPretendTextLength(uint64_t extra) { PretendedLength = extra; }

uint64_t TBulkpane::DocumentLength()
{
    const TBPLineArray& lines = *Lines;
    if (KnownLengthStamp != lines.Stamp()) {
        uint64_t sum = 0;
        for (const _string& s : lines) sum += s.length();
        KnownLength = sum;
        KnownLengthStamp = lines.Stamp();
    }
    return KnownLength;
}

bool TBulkpane::EndsWithEmptyLine() const
{
    const TBPLineArray& lines = *Lines;
    const uint32_t n = lines.size();
    return n >= 2 && lines[n - 1].empty() && EndsWithLF(lines[n - 2]);
}

// Every allocation (the new lines, the removed text, the records, room in
// the array) is made before the first change; the one change that can still
// fail, the first line's own edit, comes after the array insertion, which is
// taken back if it does. So a failure leaves the lines and the history as
// they were, and the reflow that follows only re-wraps whole lines.
bool TBulkpane::ReplaceRange(uint32_t l1, uint32_t c1, uint32_t l2, uint32_t c2, const _string& text, int records)
{
    TBPLineArray& lines = *Lines;
    const TBPLineArray& view = lines;
    // A start after a line's LF is the next line's start; after the text's
    // final LF it is the start of a new last line.
    while (c1 == view[l1].length() && EndsWithLF(view[l1]) && l1 + 1 < view.size()) {
        ++l1;
        c1 = 0;
    }
    if (l2 < l1 || (l2 == l1 && c2 < c1)) {
        l2 = l1;
        c2 = c1;
    }
    // So is an end after a line's LF: the next line's rest joins the text.
    while (c2 == view[l2].length() && EndsWithLF(view[l2]) && l2 + 1 < view.size()) {
        ++l2;
        c2 = 0;
    }
    const bool afterEnd = c1 == view[l1].length() && EndsWithLF(view[l1]);
    const uint32_t s = LineColToOffset(int32_t(l1), int32_t(c1));
    const uint32_t removed = LineColToOffset(int32_t(l2), int32_t(c2)) - s;
    const char* p = text.c_str();
    const uint32_t added = text.length();
    if (added > removed && DocumentLength() + PretendedLength + (added - removed) > kMaxTextLength) {
        ++EditFailures;
        BulkpaneMessageBox(this, kTooLarge, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const bool lengthKnown = KnownLengthStamp == view.Stamp();

    std::unique_ptr<TBPUndoItem> deletion, insertion;
    if (!Busy && (records & kRecordDeletion))
        deletion = TBPUndoItem::SharingText(TBPUndoItem::kDeleted, RangeText(view, l1, c1, l2, c2, removed), s);
    if (!Busy && (records & kRecordInsertion)) insertion = TBPUndoItem::SharingText(TBPUndoItem::kInserted, text, s);

    // The text after each LF starts a new line: pieces 1 to k become lines
    // of their own (the last one followed by the rest of line l2), piece 0
    // replaces line l1 from c1 on. After the final LF all pieces are new lines.
    std::vector<uint32_t> cuts;
    for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '\n', size_t(p + added - q)))); ++q)
        cuts.push_back(uint32_t(q - p) + 1);
    const uint32_t k = uint32_t(cuts.size());
    const uint32_t firstLen = view[l1].length();
    std::vector<_string> fresh;
    _string firstText; // k = 0 across lines: the text, then the rest of line l2
    if (afterEnd) {
        if (added) {
            fresh.reserve(k + 1);
            uint32_t from = 0;
            for (const uint32_t cut : cuts) {
                fresh.emplace_back(p + from, p + cut);
                from = cut;
            }
            fresh.emplace_back(p + from, p + added);
        }
    } else if (k) {
        fresh.reserve(k);
        for (uint32_t i = 1; i < k; ++i) fresh.emplace_back(p + cuts[i - 1], p + cuts[i]);
        _string last(p + cuts[k - 1], p + added);
        last.append(view[l2], c2, npos);
        fresh.push_back(last);
    } else if (l1 != l2) {
        firstText.reserve(added + (view[l2].length() - c2) + 1);
        firstText.append(text);
        firstText.append(view[l2], c2, npos);
    }

    const uint32_t linesBefore = view.size();
    const bool emptyEndBefore = EndsWithEmptyLine();
    if (afterEnd) {
        lines.insert(lines.At(l1 + 1), fresh.data(), fresh.data() + fresh.size());
    } else if (!k && l1 == l2) {
        lines[l1].replace(c1, c2 - c1, p, added, 0, added);
    } else {
        lines.insert(lines.At(l2 + 1), fresh.data(), fresh.data() + fresh.size());
        try {
            if (k)
                lines[l1].replace(c1, firstLen - c1, p, added, 0, cuts[0]);
            else
                lines[l1].replace(c1, firstLen - c1, firstText.c_str(), firstText.length(), 0, firstText.length());
        } catch (...) {
            lines.erase(lines.At(l2 + 1), lines.At(l2 + 1 + fresh.size()));
            throw;
        }
        lines.erase(lines.At(l1 + 1), lines.At(l2 + 1));
    }

    // The text is in place: nothing below undoes it. A failed reflow leaves
    // whole lines, only not re-wrapped; a failed caret placement leaves the
    // step open, which Undo takes as part of the step.
    HasSelection = false;
    CaretLine = int32_t(afterEnd && added ? l1 + 1 : l1);
    CaretCol = int32_t(afterEnd ? 0 : c1);
    if (!afterEnd || added) Reflow(CaretLine, CaretCol, WordWrap && k);
    if (view.size() != linesBefore) Invalidate(true);
    if (lengthKnown) {
        KnownLength = KnownLength - removed + added;
        KnownLengthStamp = view.Stamp();
    }
    // The ends of the step are known; between its two records (the range
    // deleted, nothing inserted yet) the lines never stood.
    if (deletion) deletion->EmptyEndBefore = emptyEndBefore;
    if (insertion) insertion->EmptyEndAfter = EndsWithEmptyLine();
    if (deletion && !insertion) deletion->EmptyEndAfter = EndsWithEmptyLine();
    if (insertion && !deletion) insertion->EmptyEndBefore = emptyEndBefore;
    RecordItems(std::move(deletion), std::move(insertion));
    Modified = true;
    SetCaretOffset(s + added);
    return true;
}

// ---------------------------------------------------------------------------
// Inserting and typing over

void TBulkpane::InsertText(const char* text) { InsertText(text, hstrlen(text)); }

void TBulkpane::InsertText(const char* text, uint32_t length)
{
    if (ReadOnly) return;
    EditGuarded(__LINE__, [&] {
        uint32_t lfs = 0;
        const _string copy = WithoutCR(text, length, lfs);
        uint32_t l1, c1, l2, c2;
        OrderedSelection(l1, c1, l2, c2);
        if (!HasSelection) {
            l2 = l1 = CaretLineClamped();
            c2 = c1 = std::min(uint32_t(std::max(CaretCol, 0)), (*Lines)[l1].length());
        }
        // Over a selection, its deletion and this insertion are one step.
        ReplaceRange(l1, c1, l2, c2, copy, HasSelection ? kRecordBoth : kRecordInsertion);
    });
}

void TBulkpane::TypeOverText(const char* text) { TypeOverText(text, hstrlen(text)); }

void TBulkpane::TypeOverText(const char* text, uint32_t length)
{
    if (ReadOnly) return;
    if (HasSelection) {
        InsertText(text, length);
        return;
    }
    EditGuarded(__LINE__, [&] {
        uint32_t lfs = 0;
        const _string copy = WithoutCR(text, length, lfs);
        const TBPLineArray& lines = *Lines;
        const uint32_t n = CaretLineClamped();
        const uint32_t col = std::min(uint32_t(std::max(CaretCol, 0)), lines[n].length());
        // The characters overwritten, LFs included, may run on into the
        // following lines; at the end of the text there are fewer.
        uint32_t l2 = n, c2 = col;
        for (uint32_t count = copy.length(); count;) {
            const uint32_t room = lines[l2].length() - c2;
            if (count <= room) {
                c2 += count;
                break;
            }
            if (l2 + 1 == lines.size()) {
                c2 = lines[l2].length();
                break;
            }
            count -= room;
            ++l2;
            c2 = 0;
        }
        ReplaceRange(n, col, l2, c2, copy, kRecordBoth);
    });
}

// ---------------------------------------------------------------------------
// Deleting

void TBulkpane::DeleteSelection()
{
    if (ReadOnly) return;
    EditGuarded(__LINE__, [&] {
        const TBPLineArray& lines = *Lines;
        if (HasSelection) {
            uint32_t l1, c1, l2, c2;
            OrderedSelection(l1, c1, l2, c2);
            ReplaceRange(l1, c1, l2, c2, _string(), kRecordDeletion);
            return;
        }
        uint32_t n = CaretLineClamped();
        uint32_t col = uint32_t(std::max(CaretCol, 0));
        // The caret after the end of a soft piece (or after an LF) stands
        // before the next line's first character.
        while (col >= lines[n].length() && n + 1 < lines.size()) {
            ++n;
            col = 0;
        }
        if (col >= lines[n].length()) return; // the end of the text
        ReplaceRange(n, col, n, col + 1, _string(), kRecordDeletion);
    });
}

TBulkpane::TPlace TBulkpane::CurrentPlace()
{
    TPlace place;
    GetSelection(place.Caret, place.Anchor);
    place.Selected = HasSelection;
    return place;
}

void TBulkpane::DeleteFrom(const TPlace& place, bool quiet)
{
    const uint64_t failures = EditFailures;
    DeleteSelection();
    if (EditFailures == failures) return;
    const bool busy = Busy;
    Busy = Busy || quiet;
    if (place.Selected)
        SetSelectionOffsets(place.Caret, place.Anchor);
    else
        SetCaretOffset(place.Caret);
    Busy = busy;
}

void TBulkpane::UnindentBackspace()
{
    const _string& line = (*Lines)[CaretLineClamped()];
    const uint32_t len = line.length();
    uint32_t b = 0;
    while (b < len && IsBlank(line[b])) ++b;
    const uint32_t col = uint32_t(std::max(CaretCol, 0));
    const bool saved = Busy;
    const TPlace place = CurrentPlace();
    if (col == 0 || b == len || col > b) {
        Busy = true;
        MoveLeft();
        Busy = saved;
        DeleteFrom(place, true);
        return;
    }
    // Inside the leading blanks: back to the previous tab stop.
    const uint32_t tab = uint32_t(EffectiveTabSize(TabSize));
    uint32_t k = col - 1;
    while (k > 0 && DisplayWidth(line.c_str(), k, TabSize) % tab != 0) --k;
    Busy = true;
    SetSelection(CaretLine, int32_t(k), CaretLine, int32_t(col));
    Busy = saved;
    DeleteFrom(place, true);
}

// Both calls report false when the deletion failed (its box shown).
bool TBulkpane::DeleteLine(int32_t line)
{
    if (line < 0 || line >= GetNumLines()) return false;
    return EditGuarded(__LINE__, [&] {
        const TPlace place = CurrentPlace();
        SetSelection(line, 0, line + 1, 0);
        DeleteFrom(place, false);
    });
}

bool TBulkpane::DeleteSubText(uint32_t start, uint32_t end)
{
    return EditGuarded(__LINE__, [&] {
        const TPlace place = CurrentPlace();
        SetSelectionOffsets(start, end);
        DeleteFrom(place, false);
    });
}

bool TBulkpane::DeleteSelectionIfAny()
{
    if (!HasSelection) return false;
    DeleteSelection();
    return true;
}

// ---------------------------------------------------------------------------
// Clipboard

bool TBulkpane::CopySelectionToClipboard()
{
    if (!HasSelection) return false;
    uint32_t l1, c1, l2, c2;
    OrderedSelection(l1, c1, l2, c2);

    // CF_TEXT ends at the first NUL: the block holds the text up to it, every
    // LF written as CR LF, then the NUL.
    auto walk = [&](auto&& put) {
        for (uint32_t i = l1; i <= l2; ++i) {
            const _string& s = (*Lines)[i];
            const uint32_t from = i == l1 ? c1 : 0;
            const uint32_t to = i == l2 ? c2 : s.length();
            const char* p = s.c_str();
            for (uint32_t j = from; j < to; ++j) {
                if (p[j] == 0) return;
                if (p[j] == '\n') put('\r');
                put(p[j]);
            }
        }
    };
    uint64_t need = 1;
    walk([&](char) { ++need; });
    if (need > 0xFFFFFFFFu) return false;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, uint32_t(need));
    if (!block) return false;
    char* out = static_cast<char*>(GlobalLock(block));
    walk([&](char ch) { *out++ = ch; });
    *out = 0;
    GlobalUnlock(block);

    ClipboardScope clipboard(HWindow);
    if (!clipboard.IsOpen) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, block)) {
        GlobalFree(block);
        return false;
    }
    return true;
}

void TBulkpane::CopySelection() { CopySelectionToClipboard(); }

void TBulkpane::CutSelection()
{
    // A selection that could not be copied is not deleted either.
    if (HasSelection && !CopySelectionToClipboard()) return;
    DeleteSelection();
}

void TBulkpane::PasteClipboard()
{
    ClipboardScope clipboard(HWindow);
    if (!clipboard.IsOpen) return;
    HGLOBAL block = GetClipboardData(CF_TEXT);
    if (!block) return;
    const char* text = static_cast<const char*>(GlobalLock(block));
    if (!text) return;
    InsertText(text, uint32_t(strnlen(text, GlobalSize(block))));
    GlobalUnlock(block);
}

void TBulkpane::CmEditCopy()
{
    CopySelection();
    SyncInsertToggle();
}

void TBulkpane::CmEditCut()
{
    CutSelection();
    SyncInsertToggle();
}

void TBulkpane::CmEditPaste()
{
    PasteClipboard();
    SyncInsertToggle();
}

void TBulkpane::CmEditDelete() { DeleteSelection(); }

void TBulkpane::CeSelection(TCommandEnabler& ce) { ce.Enable(HasSelection); }

void TBulkpane::CeEditPaste(TCommandEnabler& ce) { ce.Enable(IsClipboardFormatAvailable(CF_TEXT)); }
