// The registration database in the layer's own text file, and its mirror
// into the desktop's file associations (desktop entry, mimeapps.list).
#include "registry.h"

#include <QBuffer>
#include <QImage>

#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "filesave.h"
#include "resdata.h"
#include "version.h"

// ---------------------------------------------------------------- files and folders
namespace {
const char kRootName[] = "HKEY_CLASSES_ROOT";
const char kDesktopId[] = "penwright.desktop";

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  const passwd* pw = ::getpwuid(::geteuid());
  return pw && pw->pw_dir ? pw->pw_dir : "/";
}

// An XDG base folder: the variable's absolute path, else the default under
// the home folder.
std::string XdgFolder(const char* variable, const char* fallback) {
  const char* v = std::getenv(variable);
  if (v && v[0] == '/') return v;
  return HomeFolder() + fallback;
}

std::string ConfigHome() { return XdgFolder("XDG_CONFIG_HOME", "/.config"); }
std::string DataHome() { return XdgFolder("XDG_DATA_HOME", "/.local/share"); }

// Makes the folder and its missing parents (new ones for the user alone).
bool MakeFolders(const std::string& path) {
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The whole file; false when it exists and cannot be read (or is not a
// regular file). A missing file reads as empty.
bool ReadWhole(const std::string& path, std::string& text) {
  text.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char buf[65536];
  while (ok) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    text.append(buf, (size_t)n);
  }
  ::close(fd);
  return ok;
}

// Writes the file whole, bytes as they are, through a temporary file
// renamed over it; its folders are made when missing.
bool WriteWhole(const std::string& path, const std::string& text) {
  if (!MakeFolders(path.substr(0, path.find_last_of('/')))) return false;
  PwSaveResult r = PwSaveFile(
      path.c_str(), text.size(), [&](std::ostream& out) { return bool(out.write(text.data(), (std::streamsize)text.size())); },
      true);
  return r.Error == 0;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool SameText(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }
}  // namespace

std::string PwRegistryFile() { return ConfigHome() + "/penwright/registry.txt"; }

// ---------------------------------------------------------------- the store
namespace {
struct TEntry {
  std::string Path;  // "HKEY_CLASSES_ROOT\a\b"
  bool HasValue = false;
  std::string Value;
};

struct TStore {
  std::vector<TEntry> Entries;  // in the file's order

  TEntry* Find(const std::string& path) {
    for (TEntry& e : Entries)
      if (SameText(e.Path, path)) return &e;
    return nullptr;
  }
  const TEntry* Find(const std::string& path) const { return const_cast<TStore*>(this)->Find(path); }
  // The entry of the path, made with its missing parents (the root has
  // none).
  TEntry& Make(const std::string& path) {
    size_t at = path.find('\\');
    if (at != std::string::npos) at = path.find('\\', at + 1);
    while (at != std::string::npos) {
      if (!Find(path.substr(0, at))) Entries.push_back(TEntry{path.substr(0, at), false, std::string()});
      at = path.find('\\', at + 1);
    }
    if (TEntry* e = Find(path)) return *e;
    Entries.push_back(TEntry{path, false, std::string()});
    return Entries.back();
  }
};

std::string Escape(const std::string& value) {
  std::string out;
  for (unsigned char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          out += hex;
        } else {
          out += (char)c;
        }
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = (char)(c | 0x20);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The text of a quoted value ("..." with the escapes of Escape); false when
// the line is not one.
bool Unescape(const std::string& quoted, std::string& value) {
  value.clear();
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return false;
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    char c = quoted[i];
    if (c != '\\') {
      value += c;
      continue;
    }
    if (i + 2 >= quoted.size()) return false;
    char e = quoted[++i];
    switch (e) {
      case 'n': value += '\n'; break;
      case 'r': value += '\r'; break;
      case 't': value += '\t'; break;
      case 'x': {
        int h = i + 2 < quoted.size() - 1 ? HexDigit(quoted[i + 1]) : -1;
        int l = h >= 0 ? HexDigit(quoted[i + 2]) : -1;
        if (l < 0) return false;
        value += (char)(h * 16 + l);
        i += 2;
        break;
      }
      default: value += e;  // \\ and \"
    }
  }
  return true;
}

bool LoadStore(TStore& store) {
  std::string text;
  if (!ReadWhole(PwRegistryFile(), text)) return false;
  TEntry* current = nullptr;
  for (const std::string& raw : SplitLines(text)) {
    std::string line = Trim(raw);
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      current = &store.Make(line.substr(1, line.size() - 2));
    } else if (current && line.compare(0, 2, "@=") == 0) {
      current->HasValue = Unescape(Trim(line.substr(2)), current->Value);
    }
  }
  return true;
}

bool SaveStore(const TStore& store) {
  std::string text =
      "# Penwright's registration database: each key under its full path in\n"
      "# brackets, its default value after @= (written by the program).\n";
  for (const TEntry& e : store.Entries) {
    text += "\n[" + e.Path + "]\n";
    if (e.HasValue) text += "@=\"" + Escape(e.Value) + "\"\n";
  }
  return WriteWhole(PwRegistryFile(), text);
}

// Open handles and the full path of each.
std::map<uintptr_t, std::string>& Handles() {
  static std::map<uintptr_t, std::string> handles;
  return handles;
}

bool KeyPath(HKEY key, std::string& path) {
  if (key == HKEY_CLASSES_ROOT) {
    path = kRootName;
    return true;
  }
  auto it = Handles().find((uintptr_t)key);
  if (it == Handles().end()) return false;
  path = it->second;
  return true;
}

// The full path of a subkey; false for a name with a control character.
// Empty parts (doubled or outer backslashes) are left out.
bool SubkeyPath(HKEY key, const char* subKey, std::string& path, LONG& error) {
  if (!KeyPath(key, path)) {
    error = ERROR_INVALID_HANDLE;
    return false;
  }
  std::string part;
  for (const char* p = subKey ? subKey : "";; ++p) {
    if (*p && (unsigned char)*p < 0x20) {
      error = ERROR_INVALID_PARAMETER;
      return false;
    }
    if (*p && *p != '\\') {
      part += *p;
      continue;
    }
    if (!part.empty()) path += "\\" + part;
    part.clear();
    if (!*p) return true;
  }
}

HKEY NewHandle(const std::string& path) {
  static uintptr_t next = 1;
  Handles()[next] = path;
  return (HKEY)next++;
}

void Mirror(const TStore& store, const std::string& path, LONG& error);
}  // namespace

namespace {
LONG OpenOrCreate(HKEY key, const char* subKey, HKEY* result, bool create) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::string path;
  LONG error = ERROR_SUCCESS;
  if (!SubkeyPath(key, subKey, path, error)) return error;
  TStore store;
  if (!LoadStore(store)) return ERROR_REGISTRY_IO_FAILED;
  if (!store.Find(path) && path != kRootName) {
    if (!create) return ERROR_FILE_NOT_FOUND;
    store.Make(path);
    if (!SaveStore(store)) return ERROR_REGISTRY_IO_FAILED;
  }
  *result = NewHandle(path);
  return ERROR_SUCCESS;
}
}  // namespace

LONG RegCreateKey(HKEY key, const char* subKey, HKEY* result) { return OpenOrCreate(key, subKey, result, true); }
LONG RegOpenKey(HKEY key, const char* subKey, HKEY* result) { return OpenOrCreate(key, subKey, result, false); }

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return ERROR_SUCCESS;
  return Handles().erase((uintptr_t)key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegSetValue(HKEY key, const char* subKey, DWORD type, const char* data, DWORD length) {
  if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
  std::string path;
  LONG error = ERROR_SUCCESS;
  if (!SubkeyPath(key, subKey, path, error)) return error;
  TStore store;
  if (!LoadStore(store)) return ERROR_REGISTRY_IO_FAILED;
  TEntry& e = store.Make(path);
  e.HasValue = true;
  e.Value.assign(data, strnlen(data, length));
  if (!SaveStore(store)) return ERROR_REGISTRY_IO_FAILED;
  Mirror(store, path, error);
  return error;
}

LONG RegQueryValue(HKEY key, const char* subKey, char* value, LONG* length) {
  if (!length) return ERROR_INVALID_PARAMETER;
  std::string path;
  LONG error = ERROR_SUCCESS;
  if (!SubkeyPath(key, subKey, path, error)) return error;
  TStore store;
  if (!LoadStore(store)) return ERROR_REGISTRY_IO_FAILED;
  const TEntry* e = store.Find(path);
  if (!e && path != kRootName) return ERROR_FILE_NOT_FOUND;
  std::string text = e ? e->Value : std::string();
  LONG room = *length;
  *length = (LONG)text.size() + 1;
  if (!value) return ERROR_SUCCESS;
  if (room <= 0) return ERROR_MORE_DATA;
  size_t n = std::min(text.size(), (size_t)room - 1);
  std::memcpy(value, text.data(), n);
  value[n] = 0;
  return n < text.size() ? ERROR_MORE_DATA : ERROR_SUCCESS;
}

// ---------------------------------------------------------------- desktop entry texts
namespace {
bool IsUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = (unsigned char)s[i];
    int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (more < 0 || c == 0xC0 || c == 0xC1 || (more > 0 && i + (size_t)more >= s.size())) return false;
    for (int k = 1; k <= more; ++k)
      if (((unsigned char)s[i + k] & 0xC0) != 0x80) return false;
    i += (size_t)more + 1;
  }
  return true;
}

// A text a string value of a desktop entry carries: UTF-8, and no control
// character but tab, CR and LF (which have escapes).
bool Carriable(const std::string& s) {
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return false;
  return IsUtf8(s);
}

// The escapes of a string value: backslash, LF, CR, tab, a leading blank.
std::string StringValue(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case ' ': out += i == 0 ? "\\s" : " "; break;
      default: out += c;
    }
  }
  return out;
}
}  // namespace

std::string PwDesktopExecArg(const std::string& arg) {
  if (!Carriable(arg)) return std::string();
  // Quoted whole: inside the quotes ", `, $ and \ take a backslash, and a
  // percent sign is doubled so that no field code is read into it.
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
    if (c == '%') quoted += '%';
  }
  quoted += '"';
  return StringValue(quoted);
}

// ---------------------------------------------------------------- MIME types
namespace {
// The MIME types the database gives the file name pattern "*<ext>".
std::vector<std::string> MimeTypesOf(const std::string& ext) {
  std::vector<std::string> folders = {DataHome()};
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  for (size_t at = 0; at <= list.size();) {
    size_t end = list.find(':', at);
    if (end == std::string::npos) end = list.size();
    if (end > at && list[at] == '/') folders.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  const std::string glob = "*" + ext;
  std::vector<std::string> types;
  for (const std::string& folder : folders) {
    std::string text;
    if (!ReadWhole(folder + "/mime/globs2", text)) continue;
    for (const std::string& line : SplitLines(text)) {
      if (line.empty() || line[0] == '#') continue;
      // weight:type:pattern[:flags]
      size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
      if (b == std::string::npos) continue;
      size_t c = line.find(':', b + 1);
      std::string type = line.substr(a + 1, b - a - 1);
      std::string pattern = line.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1);
      bool caseSensitive = c != std::string::npos && line.find("cs", c) != std::string::npos;
      if (caseSensitive ? pattern != glob : !SameText(pattern, glob)) continue;
      bool known = false;
      for (const std::string& t : types) known |= t == type;
      if (!known) types.push_back(type);
    }
  }
  if (types.empty() && SameText(ext, ".txt")) types.push_back("text/plain");
  return types;
}

// ---------------------------------------------------------------- mimeapps.list
std::vector<std::string> SplitList(const std::string& value) {
  std::vector<std::string> items;
  std::stringstream in(value);
  std::string item;
  while (std::getline(in, item, ';'))
    if (!(item = Trim(item)).empty()) items.push_back(item);
  return items;
}

std::string JoinList(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& i : items) out += i + ";";
  return out;
}

// mimeapps.list with our entry made the first default of the types
// (install) or taken out of their defaults. Lines of other groups, other
// types and comments stay as they were.
std::string EditMimeApps(const std::string& text, const std::vector<std::string>& types, bool install) {
  std::vector<std::string> lines = SplitLines(text);
  std::vector<bool> seen(types.size(), false);
  std::vector<std::string> out;
  bool inDefaults = false;
  long defaultsEnd = -1;  // where lines of the first [Default Applications] group go
  for (const std::string& line : lines) {
    std::string t = Trim(line);
    if (!t.empty() && t[0] == '[') {
      if (inDefaults && defaultsEnd < 0) defaultsEnd = (long)out.size();
      inDefaults = t == "[Default Applications]";
    }
    size_t eq = t.find('=');
    size_t which = types.size();
    if (inDefaults && t[0] != '#' && eq != std::string::npos)
      for (size_t i = 0; i < types.size(); ++i)
        if (Trim(t.substr(0, eq)) == types[i]) which = i;
    if (which == types.size()) {
      out.push_back(line);
      continue;
    }
    std::vector<std::string> items = SplitList(t.substr(eq + 1)), kept;
    for (const std::string& item : items)
      if (item != kDesktopId) kept.push_back(item);
    if (install) kept.insert(kept.begin(), kDesktopId);
    seen[which] = true;
    if (kept == items) out.push_back(line);
    else if (!kept.empty()) out.push_back(types[which] + "=" + JoinList(kept));
  }
  if (inDefaults && defaultsEnd < 0) defaultsEnd = (long)out.size();
  if (install) {
    std::vector<std::string> added;
    for (size_t i = 0; i < types.size(); ++i)
      if (!seen[i]) added.push_back(types[i] + "=" + kDesktopId + ";");
    if (!added.empty() && defaultsEnd < 0) {
      if (!out.empty() && !Trim(out.back()).empty()) out.push_back("");
      out.push_back("[Default Applications]");
      defaultsEnd = (long)out.size();
    }
    // After the group's last line that is not blank.
    while (defaultsEnd > 0 && Trim(out[defaultsEnd - 1]).empty()) --defaultsEnd;
    out.insert(out.begin() + defaultsEnd, added.begin(), added.end());
  }
  std::string result;
  for (const std::string& l : out) result += l + "\n";
  return result;
}

// ---------------------------------------------------------------- the mirror
// The program's first icon as a PNG file; the icon theme's text-editor
// icon when it has none.
std::string IconFor() {
  for (const PwResource* r = PwResourceTable; r->Type; ++r) {
    if (r->Type != PW_RT_ICON || !r->Data) continue;
    QImage image(static_cast<const PwImageData*>(r->Data)->Xpm);
    QByteArray png;
    QBuffer buffer(&png);
    std::string path = DataHome() + "/penwright/penwright.png";
    if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG") && Carriable(path) &&
        WriteWhole(path, png.toStdString()))
      return path;
    break;
  }
  return "accessories-text-editor";
}

bool WriteDesktopEntry(const std::string& program, const std::vector<std::string>& types) {
  std::string exec = PwDesktopExecArg(program);
  if (exec.empty()) return false;
  std::string text =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Penwright\n"
      "GenericName=Text Editor\n"
      "Comment=Edit text files of any size\n"
      "Exec=" + exec + " %f\n"
      "Icon=" + StringValue(IconFor()) + "\n"
      "Terminal=false\n"
      "Categories=Utility;TextEditor;\n"
      + (types.empty() ? std::string() : "MimeType=" + JoinList(types) + "\n") +
      "Actions=Print;\n"
      "\n"
      "[Desktop Action Print]\n"
      "Name=Print\n"
      "Exec=" + exec + " -p %f\n";
  return WriteWhole(DataHome() + "/applications/" + kDesktopId, text);
}

// After the value of `path` was written: when it is a class's open command,
// the association of the file types that point at the class goes to the
// desktop (or is taken back from it).
void Mirror(const TStore& store, const std::string& path, LONG& error) {
  const std::string tail = "\\shell\\open\\command";
  const std::string root = std::string(kRootName) + "\\";
  if (path.size() <= root.size() + tail.size() || !SameText(path.substr(0, root.size()), root) ||
      !SameText(path.substr(path.size() - tail.size()), tail))
    return;
  std::string cls = path.substr(root.size(), path.size() - root.size() - tail.size());
  if (cls.find('\\') != std::string::npos) return;
  std::vector<std::string> types;
  for (const TEntry& e : store.Entries) {
    std::string name = e.Path.substr(std::min(e.Path.size(), root.size()));
    if (name.size() < 2 || name[0] != '.' || name.find('\\') != std::string::npos || !e.HasValue ||
        !SameText(e.Value, cls) || !SameText(e.Path.substr(0, root.size()), root))
      continue;
    for (const std::string& t : MimeTypesOf(name)) {
      bool known = false;
      for (const std::string& k : types) known |= k == t;
      if (!known) types.push_back(t);
    }
  }
  if (types.empty()) return;
  char module[4097];
  std::string program(module, (size_t)GetModuleFileName(nullptr, module, sizeof module));
  const TEntry* written = store.Find(path);
  std::string command = written ? written->Value : std::string();
  bool ours = !program.empty() && command.compare(0, program.size() + 1, program + " ") == 0;
  std::string listPath = ConfigHome() + "/mimeapps.list", list;
  // Handed back, an entry left from before claims no types any more (a
  // launcher would take a program that claims a type as its default).
  std::string entry = DataHome() + "/applications/" + kDesktopId;
  struct stat st;
  bool ok = ReadWhole(listPath, list) &&
            (ours ? WriteDesktopEntry(program, types) : (::stat(entry.c_str(), &st) != 0 || WriteDesktopEntry(program, {})));
  if (ok) {
    std::string edited = EditMimeApps(list, types, ours);
    ok = edited == list || WriteWhole(listPath, edited);
  }
  if (!ok) error = ERROR_REGISTRY_IO_FAILED;
}
}  // namespace
