// TRegKey: an open key of the registration database, closed with the object.
#pragma once

#include <string>

#include "registry.h"

class TRegKey {
 public:
  enum TCreateOK { CreateOK, NoCreate };

  // Opens the subkey path keyName of baseKey, creating it (and the keys on
  // its path) when missing unless NoCreate. The handle is nullptr when that
  // failed; GetResult tells why.
  TRegKey(HKEY baseKey, const char* keyName, TCreateOK createOK = CreateOK);
  ~TRegKey();
  TRegKey(const TRegKey&) = delete;
  TRegKey& operator=(const TRegKey&) = delete;

  operator HKEY() const { return Key; }
  HKEY GetHandle() const { return Key; }
  const char* GetName() const { return Name.c_str(); }
  LONG GetResult() const { return Result; }

  // The default value of a subkey (nullptr: of this key), as RegSetValue
  // and RegQueryValue.
  LONG SetDefValue(const char* subkeyName, DWORD type, const char* data, DWORD dataSize);
  LONG QueryDefValue(const char* subkeyName, char* data, LONG* dataSize) const;

  // HKEY_CLASSES_ROOT.
  static TRegKey& GetClassesRoot();

 private:
  struct TPredefined {};
  TRegKey(TPredefined, HKEY key, const char* name);

  HKEY Key;
  std::string Name;
  LONG Result;
};
