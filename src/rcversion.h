// The program's version resource, read for the About box: the first
// translation of its table and the texts of its string table under it.
#pragma once

#include <cstdint>

class TModule;

class TProjectRCVersion {
 public:
  // Reads the version resource of the module's file (nullptr: the
  // program's). Without a resource, a readable one or its translation
  // table, every getter answers false.
  explicit TProjectRCVersion(TModule* module);
  virtual ~TProjectRCVersion();
  TProjectRCVersion(const TProjectRCVersion&) = delete;
  TProjectRCVersion& operator=(const TProjectRCVersion&) = delete;

  // True with value pointing at the text inside the resource (valid while
  // the reader exists) when the resource holds it; false otherwise.
  bool GetProductName(const char*& value);
  bool GetProductVersion(const char*& value);
  bool GetLegalNotice(const char*& value);
  bool GetSpecialBuild(const char*& value);

 private:
  bool GetValue(const char* key, const char*& value);

  // The first translation entry, its halves exchanged in place: the language
  // in the high half, the code page in the low half.
  uint32_t* Translation;
  unsigned char* VersionData;
};
