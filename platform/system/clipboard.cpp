// The clipboard and global memory blocks on Qt's clipboard.
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

// Defined by the layer's code-page part.
QString PwToQString(const char* text, int len, int codePage);
QByteArray PwFromQString(const QString& s, int codePage);

namespace {

struct Block {
    uint32 Size;
    int Locks;
    char* Data;
};

bool Open = false;
HWND Owner = nullptr;
HGLOBAL Given = nullptr;   // the CF_TEXT block handed to the clipboard
HGLOBAL Fetched = nullptr; // the block GetClipboardData made from the system text

// Handles are serial numbers, never reused, so a freed handle stays invalid.
struct BlockTable {
    std::unordered_map<uintptr_t, Block> Map;
    // At exit the clipboard still owns the blocks last given to or fetched
    // from it; blocks of other owners are theirs to free.
    ~BlockTable()
    {
        for (HGLOBAL h : {Given, Fetched}) {
            auto it = Map.find(reinterpret_cast<uintptr_t>(h));
            if (it == Map.end()) continue;
            std::free(it->second.Data);
            Map.erase(it);
        }
    }
};

std::unordered_map<uintptr_t, Block>& Blocks()
{
    static BlockTable blocks;
    return blocks.Map;
}
uintptr_t NextHandle = 1;

Block* Find(HGLOBAL h)
{
    auto it = Blocks().find(reinterpret_cast<uintptr_t>(h));
    return it == Blocks().end() ? nullptr : &it->second;
}
QString LocalText;         // stands in for the system clipboard without an application
bool LocalHasText = false;

void Drop(HGLOBAL& h)
{
    if (h) GlobalFree(h);
    h = nullptr;
}

QClipboard* System()
{
    return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
}

void ClearSystem()
{
    if (QClipboard* c = System())
        c->clear();
    LocalText.clear();
    LocalHasText = false;
}

void PutSystemText(const QString& text)
{
    if (QClipboard* c = System())
        c->setText(text);
    else {
        LocalText = text;
        LocalHasText = true;
    }
}

bool GetSystemText(QString& text)
{
    if (QClipboard* c = System()) {
        const QMimeData* m = c->mimeData();
        if (!m || !m->hasText()) return false;
        text = m->text();
        return true;
    }
    text = LocalText;
    return LocalHasText;
}

} // namespace

HGLOBAL GlobalAlloc(uint flags, uint32 bytes)
{
    // One spare byte keeps even a full block NUL-terminated for readers that
    // run past its end.
    char* data = static_cast<char*>(std::malloc(size_t(bytes) + 1));
    if (!data) return nullptr;
    if (flags & GMEM_ZEROINIT) std::memset(data, 0, size_t(bytes));
    data[bytes] = 0;
    uintptr_t id = NextHandle++;
    try {
        Blocks().emplace(id, Block{bytes, 0, data});
    } catch (const std::bad_alloc&) {
        std::free(data);
        return nullptr;
    }
    return reinterpret_cast<HGLOBAL>(id);
}

void* GlobalLock(HGLOBAL h)
{
    Block* b = Find(h);
    if (!b) return nullptr;
    ++b->Locks;
    return b->Data;
}

BOOL GlobalUnlock(HGLOBAL h)
{
    Block* b = Find(h);
    if (!b) return FALSE;
    if (b->Locks > 0) --b->Locks;
    return b->Locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL h)
{
    auto it = Blocks().find(reinterpret_cast<uintptr_t>(h));
    if (it == Blocks().end()) return h;
    std::free(it->second.Data);
    Blocks().erase(it);
    if (h == Given) Given = nullptr;
    if (h == Fetched) Fetched = nullptr;
    return nullptr;
}

uint32 GlobalSize(HGLOBAL h)
{
    Block* b = Find(h);
    return b ? b->Size : 0;
}

BOOL OpenClipboard(HWND owner)
{
    if (Open) return FALSE;
    Open = true;
    Owner = owner;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!Open) return FALSE;
    Drop(Given);
    Drop(Fetched);
    ClearSystem();
    return TRUE;
}

HGLOBAL SetClipboardData(uint format, HGLOBAL h)
{
    if (!Open || format != CF_TEXT) return nullptr;
    Block* b = Find(h);
    if (!b) return nullptr;
    // The text ends at its first NUL (or the block's end); CR LF becomes LF.
    const char* p = b->Data;
    uint32 n = uint32(strnlen(p, b->Size));
    QByteArray lf;
    lf.reserve(qsizetype(n));
    for (uint32 i = 0; i < n; ++i) {
        if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') continue;
        lf.append(p[i]);
    }
    PutSystemText(PwToQString(lf.constData(), int(lf.size()), 1252));
    if (Given != h) Drop(Given);
    Given = h;
    return h;
}

HGLOBAL GetClipboardData(uint format)
{
    if (!Open || format != CF_TEXT) return nullptr;
    QString text;
    if (!GetSystemText(text)) return nullptr;
    QByteArray bytes = PwFromQString(text, 1252);
    // The text ends at its first NUL; LF not after a CR becomes CR LF.
    qsizetype n = bytes.indexOf('\0');
    if (n < 0) n = bytes.size();
    uint64_t need = 1;
    for (qsizetype i = 0; i < n; ++i)
        need += (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) ? 2 : 1;
    if (need > 0xFFFFFFFFu) return nullptr;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, uint32(need));
    if (!h) return nullptr;
    char* out = static_cast<char*>(GlobalLock(h));
    for (qsizetype i = 0; i < n; ++i) {
        char c = bytes[i];
        if (c == '\n' && (i == 0 || bytes[i - 1] != '\r')) *out++ = '\r';
        *out++ = c;
    }
    *out = 0;
    GlobalUnlock(h);
    Drop(Fetched);
    Fetched = h;
    return h;
}

BOOL IsClipboardFormatAvailable(uint format)
{
    if (format != CF_TEXT) return FALSE;
    QString text;
    return GetSystemText(text);
}

BOOL CloseClipboard()
{
    if (!Open) return FALSE;
    Drop(Fetched);
    Open = false;
    Owner = nullptr;
    return TRUE;
}
