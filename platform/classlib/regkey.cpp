// TRegKey over the registry functions.
#include "regkey.h"

// Opens or creates a registry key when constructed, keeps the error code for GetResult, and closes
// the key when destroyed.
TRegKey::TRegKey(HKEY baseKey, const char* keyName, TCreateOK createOK)
    : Key(nullptr), Name(keyName ? keyName : ""), Result(ERROR_SUCCESS) {
  Result = createOK == CreateOK ? RegCreateKey(baseKey, keyName, &Key) : RegOpenKey(baseKey, keyName, &Key);
}

// Wraps a key that is already open, so the result is success from the start.
TRegKey::TRegKey(TPredefined, HKEY key, const char* name) : Key(key), Name(name), Result(ERROR_SUCCESS) {}

TRegKey::~TRegKey() {
  if (Key) RegCloseKey(Key);  // the predefined key stays open
}

LONG TRegKey::SetDefValue(const char* subkeyName, DWORD type, const char* data, DWORD dataSize) {
  return RegSetValue(Key, subkeyName, type, data, dataSize);
}

LONG TRegKey::QueryDefValue(const char* subkeyName, char* data, LONG* dataSize) const {
  return RegQueryValue(Key, subkeyName, data, dataSize);
}

TRegKey& TRegKey::GetClassesRoot() {
  // Made at the first call; later calls return the same object.
  static TRegKey root(TPredefined(), HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT");
  return root;
}
