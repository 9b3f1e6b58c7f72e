// Profile files over real INI files, and the Windows directory.
//
// Every call reads the whole file; a write changes its lines in memory and
// writes them all through PwSaveFile (a temporary file renamed over the old
// one where that keeps the file's owner, mode and links), so that a crash or
// a full disk never leaves the file half written. Lines may end in CR LF or
// LF; the file is written in text mode, every line ending in CR LF.
#include "privprofile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filesave.h"

namespace {

using TLines = std::vector<std::string>;
constexpr std::size_t npos = std::string::npos;
const char kByteOrderMark[] = "\xEF\xBB\xBF";

// Reads the file's lines, each without its line end. 0 (a missing file
// reads as none), or the error that kept it from being read.
int ReadLines(const char* file, TLines& lines)
{
    lines.clear();
    if (!file || !*file) return ENOENT;
    // Never blocking on a FIFO, and never reading a device without end.
    int fd = ::open(file, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 0 : errno;
    struct stat st;
    int e = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? EINVAL : 0;
    if (e) {
        ::close(fd);
        return e;
    }
    std::string text;
    char buf[8192];
    int error = 0;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (error) return error;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == npos) end = text.size();
        std::size_t len = end - at;
        if (len > 0 && text[end - 1] == '\r') --len;
        lines.emplace_back(text, at, len);
        at = end + 1;
    }
    return 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
        if (x != y) return false;
    }
    return true;
}

enum class TKind { Other, Section, Key };

// What a line is, with the section's or key's name and the key's value.
struct TLine {
    TKind Kind = TKind::Other;
    std::string_view Name, Value;
};

TLine Classify(const TLines& lines, std::size_t i)
{
    std::string_view s = lines[i];
    if (i == 0 && s.substr(0, 3) == kByteOrderMark) s.remove_prefix(3);
    s = Trim(s);
    TLine line;
    if (s.empty() || s[0] == ';' || s[0] == '#') return line;
    if (s[0] == '[') {
        s.remove_prefix(1);
        line.Kind = TKind::Section;
        line.Name = Trim(s.substr(0, s.find(']')));
        return line;
    }
    std::size_t eq = s.find('=');
    if (eq == npos) return line;
    line.Kind = TKind::Key;
    line.Name = Trim(s.substr(0, eq));
    line.Value = Trim(s.substr(eq + 1));
    return line;
}

// Where a section and a key of it stand: the first section of the name, its
// first key of the name, its last key and the line after the section.
struct TPlace {
    std::size_t Section = npos, Key = npos, LastKey = npos, End = npos;
};

TPlace Find(const TLines& lines, std::string_view section, std::string_view key)
{
    TPlace p;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TLine line = Classify(lines, i);
        if (line.Kind == TKind::Section) {
            if (p.Section != npos) {
                p.End = i;
                return p;
            }
            if (SameName(line.Name, section)) p.Section = i;
        } else if (line.Kind == TKind::Key && p.Section != npos) {
            p.LastKey = i;
            if (p.Key == npos && SameName(line.Name, key)) p.Key = i;
        }
    }
    if (p.Section != npos) p.End = lines.size();
    return p;
}

// The key's value, or false when the file, the section or the key is missing.
bool ReadValue(const char* section, const char* key, const char* file, std::string& value)
{
    TLines lines;
    if (!section || !key || ReadLines(file, lines) != 0) return false;
    TPlace p = Find(lines, Trim(section), Trim(key));
    if (p.Key == npos) return false;
    value = Classify(lines, p.Key).Value;
    return true;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != npos; }

bool ValidNames(const char* section, const char* key, const char* value)
{
    if (!section || HasLineBreak(section) || std::strchr(section, ']')) return false;
    if (key) {
        std::string_view k = Trim(key);
        if (k.empty() || HasLineBreak(k) || k.find('=') != npos || k[0] == '[' || k[0] == ';' || k[0] == '#')
            return false;
    }
    return !value || !HasLineBreak(value);
}

// The user's configuration folder, without a final '/'; empty when there is
// no home folder.
std::string ConfigFolder()
{
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            const passwd* pw = ::getpwuid(::geteuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home || home[0] != '/') return std::string();
        base = std::string(home) + "/.config";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return (base == "/" ? std::string() : base) + "/penwright";
}

// Makes the folder of `file` when it is the configuration folder, and the
// folders it lies in, for the user alone.
void MakeConfigFolder(const char* file)
{
    const std::string folder = ConfigFolder();
    const char* slash = std::strrchr(file, '/');
    if (folder.empty() || !slash || std::string_view(file, static_cast<std::size_t>(slash - file)) != folder) return;
    for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        ::mkdir(folder.substr(0, at).c_str(), 0700);
        if (at == npos) break;
    }
}

bool WriteLines(const char* file, const TLines& lines)
{
    unsigned long long length = 0;
    for (const std::string& line : lines) length += line.size() + 2; // CR LF
    MakeConfigFolder(file);
    PwSaveResult r = PwSaveFile(file, length, [&lines](std::ostream& out) {
        for (const std::string& line : lines) out << line << '\n';
        return bool(out);
    });
    return r.Error == 0;
}

} // namespace

DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                              DWORD size, const char* file)
{
    if (!buffer || size == 0) return 0;
    std::string value;
    if (!ReadValue(section, key, file, value)) value = defaultValue ? defaultValue : "";
    std::size_t n = std::min<std::size_t>(value.size(), size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file)
{
    std::string value;
    if (!ReadValue(section, key, file, value)) return defaultValue;
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
    std::uint16_t n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = static_cast<std::uint16_t>(n * 10u + static_cast<unsigned>(value[i] - '0'));
    if (negative) n = static_cast<std::uint16_t>(0u - n);
    return static_cast<std::int16_t>(n);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file)
{
    if (!file || !*file || !ValidNames(section, key, value)) return FALSE;
    TLines lines;
    if (ReadLines(file, lines) != 0) return FALSE; // never replace a file that could not be read
    const std::string_view sec = Trim(section);
    const std::string_view k = key ? Trim(key) : std::string_view();
    TPlace p = Find(lines, sec, k);
    if (!key) { // remove the section
        if (p.Section == npos) return TRUE;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(p.Section), lines.begin() + static_cast<std::ptrdiff_t>(p.End));
        return WriteLines(file, lines);
    }
    if (!value) { // remove the key
        if (p.Key == npos) return TRUE;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(p.Key));
        return WriteLines(file, lines);
    }
    const std::string_view v = Trim(value);
    if (p.Key != npos) {
        TLine old = Classify(lines, p.Key);
        if (old.Value == v) return TRUE; // the file says so already
        lines[p.Key] = std::string(old.Name) + "=" + std::string(v);
    } else if (p.Section != npos) {
        std::size_t at = (p.LastKey != npos ? p.LastKey : p.Section) + 1;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::string(k) + "=" + std::string(v));
    } else {
        if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + std::string(sec) + "]");
        lines.push_back(std::string(k) + "=" + std::string(v));
    }
    return WriteLines(file, lines);
}

uint GetWindowsDirectory(char* buffer, uint size)
{
    if (buffer && size > 0) buffer[0] = '\0';
    const std::string folder = ConfigFolder();
    if (folder.empty()) return 0;
    if (!buffer || folder.size() >= size) return static_cast<uint>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<uint>(folder.size());
}
