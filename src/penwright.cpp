// TPenwright: the Tools commands, the two toggles, the display options and
// the status panes.
//
// The case and accent commands rewrite text through InsertText, so they are
// ordinary edits. The character-set conversion changes the bytes of the
// stored lines in place (no line changes its length) and records the old and
// the new whole text with their start offset, so that one Undo restores it
// wherever the caret stands. Text is handled with its length throughout: NUL
// bytes inside it are kept.
#include "penwright.h"

#include "pickdlg.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdio>
#include <cstring>
#include <optional>

#include "chartabl.h"

namespace {

constexpr const char* kSource = "src/penwright";

inline uint32_t IsWordByte(unsigned char c)
{
    return (uint8_t((c | 0x20) - 'a') < 26) | (uint8_t(c - '0') < 10);
}

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;

// Bit 7 of each byte of x set where the byte lies in [lo, hi] (hi < 0x80).
inline uint64_t InRange(uint64_t x, uint8_t lo, uint8_t hi)
{
    const uint64_t t = x & ~kHighs;
    const uint64_t atLeast = t + (0x80 - lo) * kOnes;
    const uint64_t atMost = ~(t + (0x7F - hi) * kOnes);
    return atLeast & atMost & ~x & kHighs;
}

// Counts the words of a line up to its first NUL or its end: the word bytes
// that follow a byte of no word or the line's start. Sixteen bytes at a
// time where the processor has SSE2, else eight.
uint64_t WordsIn(const unsigned char* p, uint32_t n)
{
    uint64_t count = 0;
    uint32_t i = 0;
    uint32_t prev = 0; // the byte before the block is a word byte
#if defined(__SSE2__)
    const __m128i a1 = _mm_set1_epi8('a' - 1), z1 = _mm_set1_epi8('z' + 1);
    const __m128i d0 = _mm_set1_epi8('0' - 1), d9 = _mm_set1_epi8('9' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20), zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Bytes from 0x80 up are negative as signed bytes: neither letter nor digit.
        const __m128i low = _mm_or_si128(v, caseBit);
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(low, a1), _mm_cmplt_epi8(low, z1));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, d0), _mm_cmplt_epi8(v, d9));
        uint32_t word = uint32_t(_mm_movemask_epi8(_mm_or_si128(letter, digit)));
        const uint32_t nul = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
        if (nul) word &= (nul & (0u - nul)) - 1; // the bytes before the first NUL
        count += uint64_t(__builtin_popcount(word & ~((word << 1) | prev)));
        if (nul) return count;
        prev = word >> 15;
    }
#else
    uint64_t before = 0; // bit 7: the byte before the block is a word byte
    for (; i + 8 <= n; i += 8) {
        uint64_t x;
        std::memcpy(&x, p + i, 8);
        if ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) break; // a NUL: the rest bytewise
        const uint64_t word = InRange(x | 0x2020202020202020ull, 'a', 'z') | InRange(x, '0', '9');
        const uint64_t starts = word & ~((word << 8) | before);
        count += uint64_t(__builtin_popcountll(starts));
        before = word >> 56;
    }
    prev = i ? uint32_t(before >> 7) : 0;
#endif
    for (; i < n && p[i]; ++i) {
        const uint32_t w = IsWordByte(p[i]);
        count += w & (prev ^ 1);
        prev = w;
    }
    return count;
}

// Bytes of a line up to its first NUL.
uint32_t UpToNul(const _string& s)
{
    const void* nul = std::memchr(s.c_str(), 0, s.length());
    return nul ? uint32_t(static_cast<const char*>(nul) - s.c_str()) : s.length();
}

// A byte map of 256 entries.
struct TByteMap {
    unsigned char v[256];
};

template <class F>
TByteMap MakeMap(F&& f)
{
    TByteMap m;
    for (int c = 0; c < 256; ++c) m.v[c] = f((unsigned char)c);
    return m;
}

uint64_t CountWordsOf(const TBPLineArray& lines)
{
    uint64_t count = 0;
    for (const _string& s : lines) count += WordsIn(reinterpret_cast<const unsigned char*>(s.c_str()), s.length());
    return count;
}

} // namespace

DEFINE_RESPONSE_TABLE1(TPenwright, TBulkpaneSearch)
    EV_COMMAND(CM_WORDWRAP, CmWordWrap),
    EV_COMMAND_ENABLE(CM_WORDWRAP, CeWordWrap),
    EV_COMMAND(CM_DOSTEXT, CmDosText),
    EV_COMMAND_ENABLE(CM_DOSTEXT, CeDosText),
    EV_COMMAND_ENABLE(IDG_LINECOUNT, CeLineCount),
    EV_COMMAND_ENABLE(IDG_POSITION, CePosition),
    EV_COMMAND(CM_CLEARALL, CmClearAll),
    EV_COMMAND(CM_CAPITALISE, CmCapitalise),
    EV_COMMAND_ENABLE(CM_CAPITALISE, CeHasSelection),
    EV_COMMAND(CM_UPPERCASE, CmUpperCase),
    EV_COMMAND_ENABLE(CM_UPPERCASE, CeHasSelection),
    EV_COMMAND(CM_LOWERCASE, CmLowerCase),
    EV_COMMAND_ENABLE(CM_LOWERCASE, CeHasSelection),
    EV_COMMAND(CM_TOANSI, CmToAnsi),
    EV_COMMAND(CM_TODOS, CmToDos),
    EV_COMMAND_ENABLE(CM_CONVERT, CeAlwaysEnabled),
    EV_COMMAND(CM_WORDCOUNT, CmWordCount),
    EV_COMMAND(CM_CHOOSECHARACTER, CmChooseCharacter),
    EV_COMMAND(CM_ACUTE, CmAcute),
    EV_COMMAND(CM_CEDILLA, CmCedilla),
    EV_COMMAND(CM_CIRCUMFLEX, CmCircumflex),
    EV_COMMAND(CM_GRAVE, CmGrave),
    EV_COMMAND(CM_RING, CmRing),
    EV_COMMAND(CM_TILDE, CmTilde),
    EV_COMMAND(CM_UMLAUT, CmUmlaut),
    EV_COMMAND_ENABLE(CM_REMOVEACCENT, CeRemoveAccent),
    EV_COMMAND(CM_REMOVEACCENT, CmRemoveAccent),
    EV_COMMAND_ENABLE(CM_ACUTE, CeAcute),
    EV_COMMAND_ENABLE(CM_CEDILLA, CeCedilla),
    EV_COMMAND_ENABLE(CM_CIRCUMFLEX, CeCircumflex),
    EV_COMMAND_ENABLE(CM_GRAVE, CeGrave),
    EV_COMMAND_ENABLE(CM_RING, CeRing),
    EV_COMMAND_ENABLE(CM_TILDE, CeTilde),
    EV_COMMAND_ENABLE(CM_UMLAUT, CeUmlaut),
    EV_COMMAND(CM_SORT, CmSort),
    EV_COMMAND_ENABLE(CM_SORT, CeSelection),
END_RESPONSE_TABLE;

TPenwright::TPenwright(TWindow* parent, TIniInfo* iniInfo, const char* title, TModule* module)
    : TBulkpaneSearch(parent, title, module), IniInfo(iniInfo)
{
}

TPenwright::~TPenwright() = default;

// ---------------------------------------------------------------------------
// Display options and toggles

void TPenwright::ApplyDisplayOptions()
{
    if (!IniInfo) return;
    SetStyle(DosDisplay ? IniInfo->DosText : IniInfo->WinText);
    SetUndoLimit(IniInfo->UndoLimit);
    AutoIndent = IniInfo->AutoIndent;
}

void TPenwright::CmWordWrap() { SetWordWrap(!WordWrap); }

void TPenwright::CeWordWrap(TCommandEnabler& ce)
{
    ce.SetCheck(WordWrap ? TCommandEnabler::Checked : TCommandEnabler::Unchecked);
    ce.Enable(true);
}

void TPenwright::CmDosText()
{
    DosDisplay = !DosDisplay;
    ApplyDisplayOptions();
}

void TPenwright::CeDosText(TCommandEnabler& ce)
{
    ce.SetCheck(DosDisplay ? TCommandEnabler::Checked : TCommandEnabler::Unchecked);
}

void TPenwright::CeAlwaysEnabled(TCommandEnabler& ce) { ce.Enable(true); }

// ---------------------------------------------------------------------------
// Status panes

void TPenwright::CeLineCount(TCommandEnabler& ce)
{
    const long n = GetNumLines();
    char text[64];
    std::snprintf(text, sizeof text, n > 1 ? "%ld lines" : "%ld line", n);
    ce.SetText(text);
}

void TPenwright::CePosition(TCommandEnabler& ce)
{
    char text[64];
    std::snprintf(text, sizeof text, "row: %ld; col: %ld", long(CaretLine), long(CaretCol));
    ce.SetText(text);
}

// ---------------------------------------------------------------------------
// Clear All and Word Count

void TPenwright::CmClearAll()
{
    // The largest offset, so that a document of more than 2 GB goes whole.
    SetSelectionOffsets(0, 0xFFFFFFFFu);
    DeleteSelection();
}

int32_t TPenwright::CountWords()
{
    return int32_t(std::min<uint64_t>(CountWordsOf(*Lines), INT32_MAX));
}

void TPenwright::CmWordCount()
{
    char text[96];
    std::snprintf(text, sizeof text, "The document contains %ld words.", long(CountWordsOf(*Lines)));
    Box(text, MB_OK);
}

void TPenwright::CmChooseCharacter()
{
    const char* face = IniInfo ? (DosDisplay ? IniInfo->DosText.FaceName : IniInfo->WinText.FaceName) : "";
    TPickDialog dialog(this, face, "PICK_DIALOG");
    int code = dialog.Execute();
    if (code > 127 && code <= 255) {
        const char text[2] = {char(code), 0};
        InsertText(text, 1);
    }
}

// ---------------------------------------------------------------------------
// Case commands

template <class F>
void TPenwright::ConvertSelection(F&& convert)
{
    uint32_t a, b;
    GetSelection(a, b);
    if (a == b) return;
    std::optional<_string> text;
    // Without memory for the copy nothing changes (the box tells).
    if (!BulkpaneGuard(this, kSource, __LINE__, [&] { text.emplace(BPSubText(*Lines, a, b)); })) return;
    convert(text->writable_data(), text->length(), !DosDisplay);
    InsertText(text->c_str(), text->length());
    SetSelectionOffsets(a, b);
}

void TPenwright::CmCapitalise()
{
    ConvertSelection([](char* p, uint32_t n, bool ansi) { CapitaliseText(p, n, ansi); });
}

void TPenwright::CmUpperCase()
{
    ConvertSelection([](char* p, uint32_t n, bool ansi) {
        const TByteMap m = MakeMap([ansi](unsigned char c) { return UpperChar(c, ansi); });
        for (uint32_t i = 0; i < n; ++i) p[i] = char(m.v[(unsigned char)p[i]]);
    });
}

void TPenwright::CmLowerCase()
{
    ConvertSelection([](char* p, uint32_t n, bool ansi) {
        const TByteMap m = MakeMap([ansi](unsigned char c) { return LowerChar(c, ansi); });
        for (uint32_t i = 0; i < n; ++i) p[i] = char(m.v[(unsigned char)p[i]]);
    });
}

void TPenwright::CeHasSelection(TCommandEnabler& ce)
{
    uint32_t a, b;
    GetSelection(a, b);
    ce.Enable(a != b);
}

// ---------------------------------------------------------------------------
// Accents

bool TPenwright::AccentTarget(unsigned char& c, uint32_t& hi)
{
    uint32_t a, b;
    GetSelection(a, b);
    hi = std::max(a, b);
    const uint32_t lo = std::min(a, b);
    if (hi == 0 || hi - lo >= 2) return false;
    bool found = false;
    BulkpaneGuard(this, kSource, __LINE__, [&] {
        const _string one = BPSubText(*Lines, hi - 1, hi);
        if (one.length() != 1) return;
        c = (unsigned char)one[0];
        found = true;
    });
    return found;
}

void TPenwright::ReplaceCharBefore(uint32_t hi, unsigned char r)
{
    const char text = char(r);
    SetSelectionOffsets(hi - 1, hi);
    InsertText(&text, 1);
}

void TPenwright::AddAccent(int accent)
{
    unsigned char c;
    uint32_t hi;
    if (!AccentTarget(c, hi)) {
        MessageBeep(MB_ICONASTERISK);
        return;
    }
    const unsigned char r = AccentChar(c, accent, !DosDisplay);
    if (r == c || r < 0x80) {
        MessageBeep(MB_ICONASTERISK);
        return;
    }
    ReplaceCharBefore(hi, r);
}

void TPenwright::CeAccent(TCommandEnabler& ce, int accent)
{
    unsigned char c;
    uint32_t hi;
    if (!AccentTarget(c, hi)) {
        ce.Enable(false);
        return;
    }
    const unsigned char r = AccentChar(c, accent, !DosDisplay);
    ce.Enable(r != c && r >= 0x80);
}

void TPenwright::CmRemoveAccent()
{
    unsigned char c;
    uint32_t hi;
    if (!AccentTarget(c, hi)) {
        MessageBeep(MB_ICONASTERISK);
        return;
    }
    const unsigned char r = StripAccentChar(c, !DosDisplay);
    if (r == c) {
        MessageBeep(MB_ICONASTERISK);
        return;
    }
    ReplaceCharBefore(hi, r);
}

void TPenwright::CeRemoveAccent(TCommandEnabler& ce)
{
    unsigned char c;
    uint32_t hi;
    ce.Enable(AccentTarget(c, hi) && StripAccentChar(c, !DosDisplay) != c);
}

// ---------------------------------------------------------------------------
// Text records of the changes made to the lines directly

std::unique_ptr<TBPUndoItem> TPenwright::OldTextRecord(const _string& old, uint32_t lo)
{
    auto deletion = TBPUndoItem::SharingText(TBPUndoItem::kDeleted, old, lo);
    deletion->EmptyEndBefore = EndsWithEmptyLine();
    return deletion;
}

void TPenwright::RecordChange(std::unique_ptr<TBPUndoItem> deletion, const _string& fresh, uint32_t lo)
{
    auto insertion = TBPUndoItem::SharingText(TBPUndoItem::kInserted, fresh, lo);
    insertion->EmptyEndAfter = EndsWithEmptyLine();
    RecordItems(std::move(deletion), std::move(insertion));
}

// ---------------------------------------------------------------------------
// Character-set conversion

void TPenwright::ConvertCharSet(bool toAnsi)
{
    // While a load stores lines the document is not to be changed.
    if (Opening) {
        RefuseWhileOpening();
        return;
    }
    if (ReadOnly) return;
    const bool done = BulkpaneGuard(this, kSource, __LINE__, [&] {
        const TBPLineArray& view = *Lines;
        const uint32_t last = view.size() - 1;
        const uint32_t end = LineColToOffset(int32_t(last), int32_t(view[last].length()));
        const _string old = BPSubText(view, 0, end);
        auto deletion = OldTextRecord(old, 0);

        const unsigned char* table = toAnsi ? OemToAnsiMap : AnsiToOemMap;
        const TByteMap m = MakeMap([table](unsigned char c) { return c < 0x80 ? c : table[c - 0x80]; });
        // Lines converted so far; on a failure they get their old bytes
        // back from the old text.
        uint32_t converted = 0;
        auto restore = [&] {
            uint64_t at = 0;
            for (uint32_t i = 0; i < converted; ++i) {
                const _string& s = view[i];
                std::memcpy(s.writable_data(), old.c_str() + at, s.length());
                at += s.length();
            }
        };
        try {
            for (; converted < view.size(); ++converted) {
                // A record shared with another handle gets a private copy
                // first, so only this document changes.
                if (view[converted].ref_count() > 1) {
                    const _string& s = view[converted];
                    (*Lines)[converted] = _string(s.c_str(), s.c_str() + s.length());
                }
                const _string& s = view[converted];
                unsigned char* p = reinterpret_cast<unsigned char*>(s.writable_data());
                for (uint32_t j = 0, n = UpToNul(s); j < n; ++j) p[j] = m.v[p[j]];
            }
            RecordChange(std::move(deletion), BPSubText(view, 0, end), 0);
        } catch (...) {
            restore();
            throw;
        }
    });
    if (!done) return;
    uint32_t caret, anchor;
    GetSelection(caret, anchor);
    RecordPosition(int32_t(caret), HasSelection ? int32_t(anchor) : -1);
    Modified = true;
    Invalidate(true);
    if (DosDisplay == toAnsi) CmDosText();
}
