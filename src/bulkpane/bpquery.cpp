// TBulkpane's position conversions and read-only queries. Each forwards to the
// line array's routines in bplines.h, which do the walks over the lines.
#include <optional>

#include "bulkpane.h"

namespace {

// A window whose emptying ran out of memory holds no document: its queries
// answer as for an array without lines.
const TBPLineArray& DocumentOf(const TBPLineArray* lines)
{
    static const TBPLineArray none;
    return lines ? *lines : none;
}

} // namespace

uint32_t TBulkpane::LineColToOffset(int32_t line, int32_t col)
{
    return BPLineColToOffset(DocumentOf(Lines), line, col);
}

void TBulkpane::OffsetToLineCol(uint32_t offset, int32_t& line, int32_t& col)
{
    BPOffsetToLineCol(DocumentOf(Lines), offset, line, col);
}

uint32_t TBulkpane::TextLengthCRLF()
{
    return BPTextLengthCRLF(DocumentOf(Lines));
}

int32_t TBulkpane::GetNumLines()
{
    return BPGetNumLines(DocumentOf(Lines));
}

// A negative line asks for the caret line.
uint32_t TBulkpane::GetLineLength(int32_t line)
{
    return BPGetLineLength(DocumentOf(Lines), line, CaretLine);
}

bool TBulkpane::GetLine(char* buffer, int32_t size, int32_t line)
{
    return BPGetLine(DocumentOf(Lines), buffer, size, line);
}

uint32_t TBulkpane::GetLineIndex(int32_t line)
{
    return BPGetLineIndex(DocumentOf(Lines), line);
}

int32_t TBulkpane::GetLineFromPos(uint32_t offset)
{
    return BPGetLineFromPos(DocumentOf(Lines), offset);
}

// The buffer must hold the distance between the offsets plus one bytes. A
// failure shows the error box and leaves the buffer unwritten.
void TBulkpane::GetSubText(char* buffer, uint32_t start, uint32_t end)
{
    BulkpaneGuard(this, BP_SOURCE_BULKPANE, __LINE__,
                  [&] { BPGetSubText(DocumentOf(Lines), buffer, start, end); });
}

// Every byte between the offsets; empty after a failure (shown in the box).
_string TBulkpane::GetSubText(uint32_t start, uint32_t end)
{
    std::optional<_string> text;
    BulkpaneGuard(this, BP_SOURCE_BULKPANE, __LINE__,
                  [&] { text.emplace(BPSubText(DocumentOf(Lines), start, end)); });
    return text ? *text : _string();
}
