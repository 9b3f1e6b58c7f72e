// The module's file name, the version block in its binary form and the
// queries on it, OEM to ANSI.
#include "version.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "resdata.h"

// ---------------------------------------------------------------- module file name
namespace {
// Kept apart from the text because an empty name is also a name set: PwSetModuleFileName("") makes
// GetModuleFileName return 0, whereas nullptr brings the real path back.
bool gModuleNameSet = false;
std::string gModuleName;

// The path of the running program. A program whose file was replaced or
// removed while it runs reads as "<path> (deleted)"; the path is then the
// program's again when a file stands there (an update installed meanwhile).
std::string ProgramPath() {
  std::vector<char> path(4097);
  // readlink writes no NUL, so the returned length is what ends the text.
  ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return std::string();
  std::string p(path.data(), (size_t)n);
  const std::string deleted = " (deleted)";
  struct stat st;
  // The suffix is cut only when no file stands under the full name, since a program may really be
  // called that, and only when a file does stand under the shorter name.
  if (p.size() > deleted.size() && p.compare(p.size() - deleted.size(), deleted.size(), deleted) == 0 &&
      ::stat(p.c_str(), &st) != 0) {
    std::string stripped = p.substr(0, p.size() - deleted.size());
    if (::stat(stripped.c_str(), &st) == 0) p = stripped;
  }
  return p;
}
}  // namespace

void PwSetModuleFileName(const char* path) {
  gModuleNameSet = path != nullptr;
  gModuleName = path ? path : "";
}

int GetModuleFileName(HINSTANCE, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::string path = gModuleNameSet ? gModuleName : ProgramPath();
  // Leaves room for the NUL: a path of 20 characters in a buffer of 8 gives 7 characters and
  // returns 7.
  size_t n = std::min(path.size(), (size_t)size - 1);
  std::memcpy(buffer, path.data(), n);
  buffer[n] = 0;
  return (int)n;
}

// ---------------------------------------------------------------- OEM to ANSI
void OemToAnsi(const char* oem, char* ansi) {
  if (!oem || !ansi) return;
  // One byte in, one byte out, each read before it is written, which is why converting in place
  // works. ASCII passes unchanged; 0x82, an e with acute accent in page 850, becomes 0xE9. The NUL
  // is copied before the loop ends.
  for (;; ++oem, ++ansi) {
    uint8 c = (uint8)*oem;
    *ansi = c < 0x80 ? (char)c : (char)PwUnicodeToChar(PwCharToUnicode(c, 850), 1252);
    if (!c) break;
  }
}

// ---------------------------------------------------------------- version block
namespace {
const uint16 kBinary = 0, kText = 1;
const size_t kHeader = 6;  // Length, ValueLength, Type

// Rounds up to a multiple of 4: 5 gives 8, 8 stays 8.
size_t Align4(size_t n) { return (n + 3) & ~(size_t)3; }

void Put16(std::vector<uint8>& out, size_t at, uint16 v) {
  out[at] = (uint8)v;
  out[at + 1] = (uint8)(v >> 8);
}

uint16 Get16(const uint8* p) { return (uint16)(p[0] | p[1] << 8); }

uint32 Get32(const uint8* p) { return (uint32)p[0] | (uint32)p[1] << 8 | (uint32)p[2] << 16 | (uint32)p[3] << 24; }

// Appends one entry, with offsets counted from the start of the block. For the first entry with
// one translation: start 4, a key of 24 characters, so the value lands at Align4(4 + 6 + 25) = 36,
// and Length is 36 - 4 + 4 = 36. The resize fills the padding with zeros.
void AddEntry(std::vector<uint8>& out, const std::string& key, uint16 type, const void* value, size_t valueLength) {
  size_t start = Align4(out.size());
  size_t valueAt = Align4(start + kHeader + key.size() + 1);
  size_t length = valueAt - start + valueLength;
  if (length > 0xFFFF) return;  // a value this long has no place in an entry
  out.resize(valueAt + valueLength, 0);
  Put16(out, start, (uint16)length);
  Put16(out, start + 2, (uint16)valueLength);
  Put16(out, start + 4, type);
  std::memcpy(&out[start + kHeader], key.c_str(), key.size() + 1);
  if (valueLength) std::memcpy(&out[valueAt], value, valueLength);
}

// The binary form of a declared block.
std::vector<uint8> Serialize(const PwVersionBlock& block) {
  // The first four bytes are held back for the total size, which is known only after the last
  // entry and its padding.
  std::vector<uint8> out(4, 0);
  if (block.TranslationCount > 0 && block.Translations) {
    std::vector<uint8> value;
    for (int i = 0; i < block.TranslationCount; ++i) {
      const PwVersionTranslation& t = block.Translations[i];
      value.insert(value.end(), {(uint8)t.Language, (uint8)(t.Language >> 8), (uint8)t.CodePage, (uint8)(t.CodePage >> 8)});
    }
    AddEntry(out, "\\VarFileInfo\\Translation", kBinary, value.data(), value.size());
  }
  for (int i = 0; i < block.TableCount && block.Tables; ++i) {
    const PwVersionStringTable& table = block.Tables[i];
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%04X%04X\\", table.Translation.Language,
                  table.Translation.CodePage);
    for (int j = 0; j < table.Count && table.Strings; ++j) {
      const PwVersionString& s = table.Strings[j];
      if (!s.Key || !s.Value) continue;
      AddEntry(out, prefix + std::string(s.Key), kText, s.Value, std::strlen(s.Value) + 1);
    }
  }
  out.resize(Align4(out.size()), 0);
  uint32 size = (uint32)out.size();
  for (int i = 0; i < 4; ++i) out[i] = (uint8)(size >> (8 * i));
  return out;
}

// Accepts the module's name in either form, as it is and after OemToAnsi. The plain comparison
// must come first, because the conversion overwrites the local copy.
bool IsModuleName(const char* fileName) {
  char module[4097];
  int n = GetModuleFileName(nullptr, module, sizeof module);
  if (!fileName || n <= 0) return false;
  if (std::strcmp(fileName, module) == 0) return true;
  OemToAnsi(module, module);
  return std::strcmp(fileName, module) == 0;
}

// The module's block in binary form; empty when it has none.
std::vector<uint8> ModuleBlock(const char* fileName) {
  if (!IsModuleName(fileName)) return {};
  const PwResource* r = PwFindResource(PW_RT_VERSION, 1);
  if (!r || !r->Data) return {};
  return Serialize(*static_cast<const PwVersionBlock*>(r->Data));
}
}  // namespace

DWORD GetFileVersionInfoSize(const char* fileName, DWORD* handle) {
  if (handle) *handle = 0;
  return (DWORD)ModuleBlock(fileName).size();
}

BOOL GetFileVersionInfo(const char* fileName, DWORD, DWORD size, void* data) {
  // The block is built anew for each call; the same declaration gives the same bytes, so the size
  // asked for earlier still fits.
  std::vector<uint8> block = ModuleBlock(fileName);
  if (block.empty() || !data || size < block.size()) return FALSE;
  std::memcpy(data, block.data(), block.size());
  return TRUE;
}

// Walks the entries from offset 4, just behind the size field. *value is cleared first, so a
// failed query leaves no old pointer behind.
BOOL VerQueryValue(const void* block, const char* subBlock, void** value, uint* length) {
  if (value) *value = nullptr;
  if (!block || !subBlock || !value) return FALSE;
  const uint8* base = static_cast<const uint8*>(block);
  size_t size = Get32(base);
  for (size_t at = 4; at + kHeader < size;) {
    size_t entryLength = Get16(base + at);
    size_t valueLength = Get16(base + at + 2);
    if (entryLength < kHeader || at + entryLength > size) break;  // not a block of ours
    const char* key = reinterpret_cast<const char*>(base + at + kHeader);
    size_t keyRoom = entryLength - kHeader;
    size_t keyLength = strnlen(key, keyRoom);
    size_t valueAt = Align4(at + kHeader + keyLength + 1);
    // The key must end inside the entry, and the value must end exactly where the entry does,
    // before the name is compared. A value position is thus worked out from the key just as
    // AddEntry did it.
    if (keyLength < keyRoom && valueAt + valueLength == at + entryLength && ::strcasecmp(key, subBlock) == 0) {
      *value = const_cast<uint8*>(base + valueAt);
      if (length) *length = (uint)valueLength;
      return TRUE;
    }
    // Length leaves out the gap before the next entry, so the step is rounded up to the 4-byte
    // boundary where AddEntry started it.
    at = Align4(at + entryLength);
  }
  return FALSE;
}
