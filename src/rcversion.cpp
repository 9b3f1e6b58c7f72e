// The version resource reader.
#include "rcversion.h"

#include <cstdio>

#include "applicat.h"
#include "version.h"

namespace {
// The platform's maximum path, so that no real program path is cut (a cut
// name would no longer name the program's file).
constexpr int kModuleNameSize = 4096;
}  // namespace

// A file without version data, or any failed step, leaves VersionData null, and GetValue then
// answers false for each key.
TProjectRCVersion::TProjectRCVersion(TModule* module) : Translation(nullptr), VersionData(nullptr) {
  char name[kModuleNameSize];
  if (module) module->GetModuleFileName(name, sizeof name);
  else ::GetModuleFileName(nullptr, name, sizeof name);
  OemToAnsi(name, name);

  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSize(name, &handle);
  if (!size) return;
  VersionData = new unsigned char[size];
  if (!GetFileVersionInfo(name, handle, size, VersionData)) {
    delete[] VersionData;
    VersionData = nullptr;
    return;
  }
  void* value = nullptr;
  uint length = 0;
  if (!VerQueryValue(VersionData, "\\VarFileInfo\\Translation", &value, &length) || length < sizeof(uint32_t)) {
    delete[] VersionData;
    VersionData = nullptr;
    return;
  }
  // Translation points into VersionData and lives only as long as that block. The language sits in
  // the low word and the code page in the high one, but string table names put the language first:
  // 0x04E40409 becomes 0x040904E4, printed as 040904e4.
  Translation = static_cast<uint32_t*>(value);
  *Translation = (*Translation << 16) | (*Translation >> 16);
}

TProjectRCVersion::~TProjectRCVersion() { delete[] VersionData; }

// Looks the key up in the table of the first translation only. On success the value points into
// this object's block, so it must not be freed or used after the object is gone; on failure it is
// left unchanged.
bool TProjectRCVersion::GetValue(const char* key, const char*& value) {
  if (!VersionData) return false;
  char query[255];
  std::snprintf(query, sizeof query, "\\StringFileInfo\\%08lx\\%s", (unsigned long)*Translation, key);
  void* found = nullptr;
  uint length = 0;
  bool ok = VerQueryValue(VersionData, query, &found, &length);
  if (ok) value = static_cast<const char*>(found);
  return ok;
}

bool TProjectRCVersion::GetProductName(const char*& value) { return GetValue("ProductName", value); }
bool TProjectRCVersion::GetProductVersion(const char*& value) { return GetValue("ProductVersion", value); }
bool TProjectRCVersion::GetLegalNotice(const char*& value) { return GetValue("LegalCopyright", value); }
bool TProjectRCVersion::GetSpecialBuild(const char*& value) { return GetValue("SpecialBuild", value); }
