// TProfile over the private-profile functions.
#include "profile.h"

#include <cstdint>
#include <cstdio>

// Reads and writes one section of a profile file; the section and file name are copied here, so
// the caller's strings may go afterwards, and a nullptr becomes an empty string.
TProfile::TProfile(const char* section, const char* fileName)
    : Section(section ? section : ""), FileName(fileName ? fileName : "") {}

int TProfile::GetInt(const char* key, int defaultInt) const {
  return ::GetPrivateProfileInt(Section.c_str(), key, defaultInt, FileName.c_str());
}

bool TProfile::GetString(const char* key, char* buffer, unsigned size, const char* defaultString) const {
  return ::GetPrivateProfileString(Section.c_str(), key, defaultString, buffer, size, FileName.c_str()) > 0;
}

bool TProfile::WriteInt(const char* key, int value) {
  // The longest text, "-32768", needs 7 bytes with its terminator.
  char text[8];
  // Only the low 16 bits survive: 40000 is written as "-25536".
  std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int16_t>(value)));
  return WriteString(key, text);
}

bool TProfile::WriteString(const char* key, const char* value) {
  return ::WritePrivateProfileString(Section.c_str(), key, value, FileName.c_str()) != FALSE;
}
