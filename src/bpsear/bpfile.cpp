// TBulkpaneSearch: construction and document files (close check, new, open,
// the load, safe saving, writing, the text into a buffer) and the Open and
// Save As dialog runners.
#include "bpsearch.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "applicat.h"
#include "filesave.h"
#include "scroller.h"
#include "textstream.h"

namespace {

const char kProduct[] = "Penwright";
const char kStillOpening[] = "Still opening the current file!";
const char kBuiltInFilter[] = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|";
char kDefaultExt[] = "txt";

// Size of the stream buffer of a load, and of the blocks the load takes
// from the stream at a time.
constexpr std::size_t kStreamBuffer = 1u << 20;
constexpr std::size_t kChunk = 1u << 18;

// The load's source: the stream's characters taken a block at a time, any CR
// dropped (the text-mode file stream delivers none; other streams may).
class TChunkReader {
public:
    explicit TChunkReader(std::istream& in)
        : Sb(in.good() ? in.rdbuf() : nullptr), Buf(new char[kChunk]) {}

    // True when a character is available (refilling when needed).
    bool Ensure()
    {
        while (Pos == End) {
            if (!Sb || AtEnd) return false;
            std::streamsize got = Sb->sgetn(Buf.get(), static_cast<std::streamsize>(kChunk));
            if (got <= 0) {
                AtEnd = true;
                return false;
            }
            std::size_t n = static_cast<std::size_t>(got);
            if (char* cr = static_cast<char*>(std::memchr(Buf.get(), '\r', n))) {
                char* out = cr;
                for (const char* p = cr + 1; p < Buf.get() + n; ++p)
                    if (*p != '\r') *out++ = *p;
                n = static_cast<std::size_t>(out - Buf.get());
            }
            Pos = Buf.get();
            End = Pos + n;
        }
        return true;
    }
    const char* Data() const { return Pos; }
    std::size_t Avail() const { return static_cast<std::size_t>(End - Pos); }
    void Skip(std::size_t n) { Pos += n; }

private:
    std::streambuf* Sb;
    std::unique_ptr<char[]> Buf;
    const char* Pos = nullptr;
    const char* End = nullptr;
    bool AtEnd = false;
};

// A break character of the wrapped load: TAB, LF, VT, FF, CR, blank or '-'.
inline bool IsLoadBreak(unsigned char c) { return (c >= 0x09 && c <= 0x0D) || c == ' ' || c == '-'; }

// The display column after a character at column `col`.
inline uint32_t NextColumn(uint32_t col, char c, uint32_t tab)
{
    ++col;
    if (c == '\t' && col % tab) col += tab - col % tab;
    return col;
}

// An output stream buffer over a caller's block: writing stops at its end.
class TBlockOutBuf : public std::streambuf {
public:
    TBlockOutBuf(char* p, std::size_t n) { setp(p, p + n); }
};

// The most characters a document holds: offsets are unsigned 32-bit.
constexpr uint64_t kMaxDocumentChars = 4294967295u;
const char kTooLargeFormat[] = "%s is too large to open: a document can hold at most 4,294,967,295 characters.";
// Why the file's size decides: its bytes, CRs included, or the LF the load adds.
const char kTooLargeBytes[] = "The file has %s bytes; its CR characters count here, although a document does not store them.";
const char kTooLargeAddsLF[] = "The file has %s bytes, and opening it adds a line end after its last line.";
const char kTooLargeReason[] = "It is too large: a document can hold at most 4,294,967,295 characters.";

// Raised by the load when the next line would not fit in 32-bit offsets.
struct TLoadTooLarge {};

// The box after a load from a file that stopped early.
const char kNotReadCompletely[] =
    "The file was not read completely. So that saving cannot replace the file with the part "
    "that was read, the document has no name now: save it under a name of your choice.";
// Its fixed form when even the box could not be built.
const char kLoadFailedFixed[] =
    "Out of memory: the file was not read completely. Save the document under a name of your choice.";

// Runs `step`, dropping any failure: for the steps after a failed load,
// which must not fail in turn when memory has run out.
template <class F>
void TryStep(F&& step) noexcept
{
    try {
        step();
    } catch (...) {
    }
}

// A reason of our own beside the system's error numbers.
constexpr int kNotRegular = -1;

// 4294967296 as "4,294,967,296".
std::string WithThousands(unsigned long long n)
{
    std::string digits = std::to_string(n);
    for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
    return digits;
}

std::string ErrnoText(int error)
{
    if (error == kNotRegular) return "It is not a regular file.";
    return std::strerror(error ? error : EIO);
}

} // namespace

// ---------------------------------------------------------------- construction
TBulkpaneSearch::TBulkpaneSearch(TWindow* parent, const char* title, TModule* module)
    : TBulkpane(parent, title, module),
      FileData(0, nullptr, nullptr, nullptr, nullptr, BP_MAX_PATH, 0),
      SearchData(FR_DOWN, BP_SEARCH_BUFFER)
{
    InitFindReplaceMessage();
    SearchDialog = nullptr;
    SearchCmd = 0;
    InitialDir[0] = 0;
    FileData.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST; // 0x1804
    FileData.SetFilter(kBuiltInFilter);
    CustomFilter[0] = 0;
    FileData.CustomFilter = CustomFilter;
    FileData.InitialDir = InitialDir;
    FileData.DefExt = kDefaultExt;
    Opening = false;
}

TBulkpaneSearch::~TBulkpaneSearch()
{
    delete SearchDialog;
    SearchDialog = nullptr;
}

void TBulkpaneSearch::Clear()
{
    TBulkpane::Clear();
    // Out of memory the old document stays, and so does its name.
    if (!LastClearFailed()) FileData.FileName[0] = OfferedName[0] = 0;
}

// ---------------------------------------------------------------- helpers
int TBulkpaneSearch::Box(const char* text, uint type)
{
    return MessageBox(text, kProduct, type);
}

void TBulkpaneSearch::RefuseWhileOpening()
{
    Box(kStillOpening, MB_OK | MB_ICONEXCLAMATION);
}

bool TBulkpaneSearch::NameFits(const char* name)
{
    std::size_t n = std::strlen(name);
    if (n < static_cast<std::size_t>(FileData.MaxPath)) return true;
    std::string text = "The file name is too long (more than " + std::to_string(FileData.MaxPath - 1) +
                       " characters):\n" + std::string(name, std::min<std::size_t>(n, 200)) + "...";
    Box(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// The window passes the name on to its frame, which shows it in its caption.
void TBulkpaneSearch::ShowDocTitle(const char* name)
{
    if (name && *name) OfferedName[0] = 0;
    SetDocTitle(name, 0);
}

void TBulkpaneSearch::OfferLoadedName()
{
    if (!FileData.FileName[0] && OfferedName[0]) std::strcpy(FileData.FileName, OfferedName);
}

// ---------------------------------------------------------------- close check, new
bool TBulkpaneSearch::CanClose()
{
    if (!TBulkpane::CanClose()) return false;
    if (Opening) return false;
    if (!Modified) return true;
    std::string text = std::string("Save changes to ") + (FileData.FileName[0] ? FileData.FileName : "document") + "?";
    int answer = MessageBox(text.c_str(), "Save File?", MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDYES) {
        // A save that failed or whose Save As dialog was cancelled keeps the
        // document: closing now would drop the changes the user chose to keep.
        Save(FileData.FileName);
        return !Modified;
    }
    return answer != IDCANCEL;
}

void TBulkpaneSearch::New()
{
    if (!CanClose()) return;
    Clear();
    if (LastClearFailed()) return; // the old document stays as it was
    FileData.FileName[0] = 0;
    UpdateScrollRanges();
    Invalidate(true);
    UpdateCaret(true);
    Modified = false;
    ShowDocTitle(FileData.FileName);
}

// ---------------------------------------------------------------- open
void TBulkpaneSearch::Open(const char* name)
{
    if (Opening) {
        RefuseWhileOpening();
        return;
    }
    std::vector<char> local(static_cast<std::size_t>(FileData.MaxPath), 0);
    if (name && *name) {
        if (!NameFits(name)) return;
        std::strcpy(local.data(), name);
        // The dialogs start in the file's folder from now on.
        const char* slash = std::strrchr(name, '/');
        if (!slash || slash == name) {
            InitialDir[0] = 0;
        } else {
            std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(slash - name), sizeof InitialDir - 1);
            std::memcpy(InitialDir, name, n);
            InitialDir[n] = 0;
        }
    } else {
        char* own = FileData.FileName;
        FileData.FileName = local.data();
        TFileOpenRunner runner(this, FileData);
        int16_t result = runner.Execute();
        FileData.FileName = own;
        if (result != IDOK) {
            if (FileData.Error) {
                char text[64];
                std::snprintf(text, sizeof text, "GetOpenFileName returned Error #%ld",
                              static_cast<long>(static_cast<int32_t>(FileData.Error)));
                MessageBox(text, "WARNING", MB_OK | MB_ICONSTOP);
            }
            return;
        }
    }

    // An existing file that cannot be read (no permission, a folder, ...) or
    // whose text would not fit in 32-bit offsets is refused before anything
    // changes; only a missing file gives an empty document under its name.
    // Dropping CRs only shrinks the text, so the file's size bounds it; a
    // file of exactly the most characters fits when the load adds no LF.
    auto TextFits = [&](int fd, const struct stat& st) {
        if (static_cast<uint64_t>(st.st_size) < kMaxDocumentChars) return true;
        if (static_cast<uint64_t>(st.st_size) > kMaxDocumentChars) return false;
        if (WordWrap) return true; // the wrapped load adds no LF at the end
        char last = 0;
        return ::pread(fd, &last, 1, st.st_size - 1) == 1 && last == '\n';
    };
    auto refuseUnreadable = [&](const char* path) {
        int fd;
        do {
            // Not blocking: a FIFO would wait here for a writer.
            fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        int error = 0;
        bool tooLarge = false;
        unsigned long long size = 0;
        if (fd < 0) {
            if (errno != ENOENT) error = errno;
        } else {
            struct stat st;
            if (::fstat(fd, &st) != 0)
                error = errno;
            else if (S_ISDIR(st.st_mode))
                error = EISDIR;
            else if (!S_ISREG(st.st_mode))
                error = kNotRegular; // a device or FIFO would never end or never start
            else if (!TextFits(fd, st)) {
                tooLarge = true;
                size = static_cast<unsigned long long>(st.st_size);
            }
            ::close(fd);
        }
        if (tooLarge) {
            std::vector<char> text(std::strlen(path) + sizeof kTooLargeFormat);
            std::snprintf(text.data(), text.size(), kTooLargeFormat, path);
            char why[sizeof kTooLargeBytes + 32];
            std::snprintf(why, sizeof why, size > kMaxDocumentChars ? kTooLargeBytes : kTooLargeAddsLF,
                          WithThousands(size).c_str());
            Box((std::string(text.data()) + "\n\n" + why).c_str(), MB_OK | MB_ICONEXCLAMATION);
            return true;
        }
        if (!error) return false;
        std::string text = std::string("Cannot open ") + path + ":\n" + ErrnoText(error);
        Box(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return true;
    };
    if (refuseUnreadable(local.data())) return;

    if (!CanClose()) return;
    // Saving the old document may have changed what the name refers to.
    if (refuseUnreadable(local.data())) return;

    // Room for one line per 10 bytes.
    uint32_t expected = 0;
    {
        struct stat st;
        if (::stat(local.data(), &st) == 0 && S_ISREG(st.st_mode)) {
            long long length = std::min<long long>(st.st_size, INT32_MAX);
            expected = static_cast<uint32_t>(length / 10);
        }
    }

    {
        std::unique_ptr<char[]> buffer(new char[kStreamBuffer]);
        TextIFStream stream;
        stream.rdbuf()->pubsetbuf(buffer.get(), static_cast<std::streamsize>(kStreamBuffer));
        stream.open(local.data(), std::ios_base::in);
        ExpectedLines = expected;
        LoadName = local.data();
        Read(stream);
        LoadName = nullptr;
        ExpectedLines = 0;
        stream.close();
        stream.rdbuf()->pubsetbuf(nullptr, 0);
    }
    if (LastClearFailed()) return; // the old document and its name stay

    Modified = false;
    if (!LoadComplete) {
        // What was read stays, but under no name: nothing replaces the file
        // with it unless the user chooses a name.
        FileData.FileName[0] = 0;
        TryStep([&] { ShowDocTitle(FileData.FileName); });
        std::strcpy(OfferedName, local.data());
        ShowLoadFailure(local.data());
        return;
    }
    std::strcpy(FileData.FileName, local.data());
    ShowDocTitle(local.data());
}

// ---------------------------------------------------------------- the load
void TBulkpaneSearch::PumpPoint(uint32_t stored)
{
    // The line starts stay known up to the lines stored (a few lines at a
    // time), so that the first move to the end after the load, or during
    // it, does not walk the whole text.
    if (Lines) Lines->KnowStartsToEnd();
    UpdateScrollRanges();
    uint32_t near = 2u * static_cast<uint32_t>(VisibleLines) +
                    static_cast<uint32_t>(Scroller ? Scroller->YPos : 0);
    if (stored < near || stored == 128) Invalidate(true);
    if (HWND parent = GetParent()) ::PostMessage(parent, WM_ENTERIDLE, 0, 0);
    if (TApplication* app = GetApplication()) app->PumpWaitingMessages();
}

void TBulkpaneSearch::StoreLine(const char* p, std::size_t n, uint32_t& stored)
{
    if (n > kMaxDocumentChars - LoadedChars) throw TLoadTooLarge{};
    _string line(p, p + n);
    // Read afresh: messages let through may have changed the array.
    TBPLineArray& lines = *Lines;
    if (stored == 0 && lines.size() >= 1)
        lines[0] = line;
    else
        lines.push_back(line);
    ++stored;
    LoadedChars += n;
}

// Without word wrap: each pass stores the characters up to the next LF (or
// the end) followed by one LF.
void TBulkpaneSearch::LoadLines(std::istream& in)
{
    TChunkReader reader(in);
    uint32_t stored = 0;
    std::string pending;
    for (;;) {
        if (stored % 128 == 0) PumpPoint(stored);
        if (!reader.Ensure()) return;
        const char* p = reader.Data();
        std::size_t avail = reader.Avail();
        if (const char* lf = static_cast<const char*>(std::memchr(p, '\n', avail))) {
            std::size_t n = static_cast<std::size_t>(lf - p) + 1;
            StoreLine(p, n, stored);
            reader.Skip(n);
            continue;
        }
        // The line runs past this block.
        pending.assign(p, avail);
        reader.Skip(avail);
        for (;;) {
            if (!reader.Ensure()) {
                pending.push_back('\n');
                break;
            }
            p = reader.Data();
            avail = reader.Avail();
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', avail));
            std::size_t n = lf ? static_cast<std::size_t>(lf - p) + 1 : avail;
            pending.append(p, n);
            reader.Skip(n);
            if (lf) break;
        }
        StoreLine(pending.data(), pending.size(), stored);
        pending.clear();
    }
}

// With word wrap: each pass fills a working text to the wrap width W (read
// afresh each pass, as is the tab size) and stores it, split after the last
// break character before the width.
void TBulkpaneSearch::LoadWrapped(std::istream& in)
{
    TChunkReader reader(in);
    uint32_t stored = 0;
    std::string work;
    std::vector<uint32_t> widths;
    for (;;) {
        if (stored % 128 == 0) PumpPoint(stored);
        const std::size_t W = VisibleCols < 1 ? 1 : static_cast<std::size_t>(VisibleCols);
        const uint32_t tab = static_cast<uint32_t>(EffectiveTabSize(TabSize));
        if (work.capacity() < W + 2) work.reserve(W + 2);

        // 1. Fill up to W characters, stopping after an LF.
        if (work.empty() || work.back() != '\n') {
            while (work.size() < W && reader.Ensure()) {
                const char* p = reader.Data();
                std::size_t k = std::min(W - work.size(), reader.Avail());
                const char* lf = static_cast<const char*>(std::memchr(p, '\n', k));
                std::size_t n = lf ? static_cast<std::size_t>(lf - p) + 1 : k;
                work.append(p, n);
                reader.Skip(n);
                if (lf) break;
            }
        }
        // 2. Nothing left: the load ends.
        if (work.empty()) return;

        // 3. Narrower than W: stored whole.
        const std::size_t len = work.size();
        widths.resize(len + 1);
        widths[0] = 0;
        for (std::size_t i = 0; i < len; ++i) widths[i + 1] = NextColumn(widths[i], work[i], tab);
        if (widths[len] < W) {
            StoreLine(work.data(), len, stored);
            work.clear();
            continue;
        }

        // 4. Split: p from the last character back while the first p
        // characters are W columns or wider; then the last break at or before p.
        std::size_t p = len - 1;
        while (p > 0 && widths[p] >= W) --p;
        std::size_t k = p + 1;
        for (std::size_t i = p + 1; i-- > 0;) {
            if (IsLoadBreak(static_cast<unsigned char>(work[i]))) {
                k = i;
                break;
            }
        }
        if (k <= p) {
            StoreLine(work.data(), k + 1, stored);
            work.erase(0, k + 1);
            continue;
        }
        // No break: the word runs on up to and including the next break.
        while (reader.Ensure()) {
            const char* q = reader.Data();
            std::size_t avail = reader.Avail();
            std::size_t n = 0;
            bool found = false;
            while (n < avail) {
                if (IsLoadBreak(static_cast<unsigned char>(q[n++]))) {
                    found = true;
                    break;
                }
            }
            work.append(q, n);
            reader.Skip(n);
            if (found) break;
        }
        StoreLine(work.data(), work.size(), stored);
        work.clear();
    }
}

void TBulkpaneSearch::Read(std::istream& in)
{
    if (Opening) {
        RefuseWhileOpening();
        return;
    }
    LoadComplete = true;
    LoadErrno = 0;
    LoadReason[0] = 0;
    LoadedChars = 0;
    Clear();
    if (LastClearFailed()) return; // nothing to load into: the old document stays

    const bool readOnly = ReadOnly;
    const bool wrapped = WordWrap;
    try {
        if (Scroller) Scroller->ScrollTo(0, 0);
        UpdateScrollRanges();
        CaretLine = CaretCol = 0;
        UpdateCaret(true);
        Invalidate(true);
        ReadOnly = true;
        Opening = true;
        WrapLocked = true;
        if (ExpectedLines) Lines->reserve(ExpectedLines);
        if (wrapped)
            LoadWrapped(in);
        else
            LoadLines(in);
        // A read error ended the stream early.
        if (const auto* file = dynamic_cast<const TextFileBuf*>(in.rdbuf()))
            if (int error = file->read_error()) LoadStopped(nullptr, error);
    } catch (const TLoadTooLarge&) {
        LoadStopped(kTooLargeReason);
    } catch (const xmsg& x) {
        // The edit control's failure text, built without allocating: the
        // failure may have been the memory running out.
        char text[sizeof LoadReason];
        std::snprintf(text, sizeof text, "%s In file: %s line: %d. Type = const xmsg", x.why().c_str(),
                      BP_SOURCE_BPSEAR, __LINE__);
        LoadStopped(text);
    } catch (...) {
        LoadStopped("Unknown C++ exception");
    }
    ReadOnly = readOnly;
    Opening = false;
    WrapLocked = false;
    // Out of memory these may fail in turn; the lines are consistent, and
    // the view catches up with the next paint or key.
    TryStep([&] { UpdateScrollRanges(); });
    TryStep([&] { UpdateCaret(true); });
    TryStep([&] { Invalidate(true); });
    if (!LoadComplete && !LoadName) ShowLoadFailure(nullptr);
}

void TBulkpaneSearch::LoadStopped(const char* reason, int error) noexcept
{
    LoadComplete = false;
    LoadErrno = error;
    std::snprintf(LoadReason, sizeof LoadReason, "%s", reason ? reason : "");
}

void TBulkpaneSearch::ShowLoadFailure(const char* name) noexcept
{
    const char* reason = LoadErrno ? std::strerror(LoadErrno) : LoadReason;
    char text[BP_MAX_PATH + sizeof LoadReason + sizeof kNotReadCompletely + 32];
    if (name)
        std::snprintf(text, sizeof text, "Cannot read %s:\n%s\n\n%s", name, reason, kNotReadCompletely);
    else if (LoadErrno)
        std::snprintf(text, sizeof text, "Cannot read the text:\n%s", reason);
    else
        std::snprintf(text, sizeof text, "%s", reason);
    try {
        Box(text, MB_OK | MB_ICONEXCLAMATION);
    } catch (...) {
        // Nothing more than the fixed text can be shown, if that.
        TryStep([&] { Box(kLoadFailedFixed, MB_OK | MB_ICONEXCLAMATION); });
    }
}

// ---------------------------------------------------------------- save and write
void TBulkpaneSearch::Write(std::ostream& out)
{
    if (Opening) {
        RefuseWhileOpening();
        return;
    }
    std::streambuf* sb = out.rdbuf();
    if (!sb || !out.good()) {
        out.setstate(std::ios_base::badbit);
        return;
    }
    const TBPLineArray& lines = *Lines;
    for (const _string& line : lines) {
        std::streamsize n = line.length();
        if (n && sb->sputn(line.c_str(), n) != n) {
            out.setstate(std::ios_base::badbit);
            return;
        }
    }
}

bool TBulkpaneSearch::SaveSafely(const char* path, std::string& why)
{
    // The bytes the text-mode stream writes: CR LF for each paragraph's LF.
    unsigned long long length = 0;
    const TBPLineArray& lines = *Lines; // read only: the line starts stay known
    for (const _string& line : lines) {
        uint32_t n = line.length();
        length += n + (n && line[n - 1] == '\n' ? 1 : 0);
    }
    PwSaveResult r = PwSaveFile(path, length, [this](std::ostream& out) {
        Write(out);
        return out.good();
    });
    if (!r.Error) return true;
    why = ErrnoText(r.Error == PW_SAVE_NOT_REGULAR ? kNotRegular : r.Error);
    if (!r.InPlace)
        why += "\n\nThe file on disk was left as it was.";
    else if (!r.PutBackError)
        why += "\n\nThe file was being written in place; its old content has been put back.";
    else
        why += "\n\nThe file was being written in place, and its old content could not be put back (" +
               ErrnoText(r.PutBackError) + "). A copy of the old content is in:\n" + r.Copy;
    return false;
}

void TBulkpaneSearch::Save(const char* name)
{
    if (Opening) {
        RefuseWhileOpening();
        return;
    }
    if (name && name != FileData.FileName) {
        if (!NameFits(name)) return;
        std::strcpy(FileData.FileName, name);
    } else if (!name) {
        FileData.FileName[0] = 0;
    }
    if (!FileData.FileName[0]) {
        OfferLoadedName();
        FileData.Flags = (FileData.Flags & ~OFN_FILEMUSTEXIST) | OFN_OVERWRITEPROMPT;
        TFileSaveRunner runner(this, FileData);
        int16_t result = runner.Execute();
        FileData.Flags = (FileData.Flags | OFN_FILEMUSTEXIST) & ~OFN_OVERWRITEPROMPT;
        if (result != IDOK) {
            FileData.FileName[0] = 0; // a failed dialog may have left bytes there
            if (FileData.Error) {
                char text[64];
                std::snprintf(text, sizeof text, "GetSaveFileName returned Error #%ld",
                              static_cast<long>(static_cast<int32_t>(FileData.Error)));
                MessageBox(text, "WARNING", MB_OK | MB_ICONSTOP);
            }
            return;
        }
    }
    std::string why;
    if (!SaveSafely(FileData.FileName, why)) {
        std::string text = std::string("Could not save ") + FileData.FileName + ":\n" + why;
        Box(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    Modified = false;
    ShowDocTitle(FileData.FileName);
}

// ---------------------------------------------------------------- text into a buffer
void TBulkpaneSearch::WriteToBuffer(char* buffer, int32_t size)
{
    if (Opening) throw xmsg("Still reading current file");
    // The low 16 bits of size, never more than size itself.
    std::size_t n = size <= 0 ? 0 : static_cast<std::size_t>(static_cast<uint32_t>(size) & 0xFFFFu);
    if (!buffer || n == 0) return;
    TBlockOutBuf block(buffer, n);
    std::ostream out(&block);
    Write(out);
    out.clear();
    out << std::ends; // the NUL, when there is room
}

void TBulkpaneSearch::GetText(uint16_t size, char* buffer)
{
    try {
        WriteToBuffer(buffer, size);
    } catch (...) {
        if (size && buffer) buffer[0] = 0;
    }
}

int16_t TBulkpaneSearch::GetTextLength()
{
    if (Opening) return 0;
    return static_cast<int16_t>(TextLengthCRLF() & 0xFFFFu);
}

// ---------------------------------------------------------------- dialog runners
namespace {
void FillOfn(OPENFILENAME& ofn, TWindow* parent, TOpenSaveDialog::TData& data)
{
    std::memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = parent ? parent->HWindow : nullptr;
    TApplication* app = GetApplicationObject();
    ofn.hInstance = app ? app->GetInstance() : nullptr;
    ofn.lpstrFilter = data.Filter;
    ofn.lpstrCustomFilter = data.CustomFilter;
    ofn.nMaxCustFilter = 50;
    ofn.nFilterIndex = static_cast<DWORD>(static_cast<int32_t>(data.FilterIndex));
    ofn.lpstrFile = data.FileName;
    ofn.nMaxFile = static_cast<DWORD>(data.MaxPath);
    ofn.lpstrInitialDir = data.InitialDir;
    ofn.lpstrDefExt = data.DefExt;
    ofn.Flags = data.Flags;
}

int16_t RunDialog(OPENFILENAME& ofn, TOpenSaveDialog::TData& data, BOOL (*run)(OPENFILENAME*))
{
    BOOL ok = run(&ofn);
    if (ok) {
        data.Flags = ofn.Flags;
        data.FilterIndex = static_cast<int16_t>(ofn.nFilterIndex);
        data.Error = 0;
    } else {
        data.Error = CommDlgExtendedError();
    }
    return ok ? IDOK : IDCANCEL;
}
} // namespace

TFileOpenRunner::TFileOpenRunner(TWindow* parent, TOpenSaveDialog::TData& data) : Data(&data)
{
    FillOfn(Ofn, parent, data);
}

int16_t TFileOpenRunner::Execute() { return RunDialog(Ofn, *Data, &GetOpenFileName); }

TFileSaveRunner::TFileSaveRunner(TWindow* parent, TOpenSaveDialog::TData& data) : Data(&data)
{
    FillOfn(Ofn, parent, data);
}

int16_t TFileSaveRunner::Execute() { return RunDialog(Ofn, *Data, &GetSaveFileName); }
