// TProfile: one section of a profile file, read and written through the
// private-profile functions. The platform's int is 16 bits wide: integers
// read as signed 16-bit values and are written as the signed decimal text
// of their low 16 bits.
#pragma once

#include <string>

#include "privprofile.h"

class TProfile {
 public:
  TProfile(const char* section, const char* fileName);

  // The key's value, or `defaultInt` when the key is missing.
  int GetInt(const char* key, int defaultInt = 0) const;
  // The key's value (else `defaultString`) into `buffer` of `size` bytes,
  // cut to fit; true when it is not empty.
  bool GetString(const char* key, char* buffer, unsigned size, const char* defaultString = "") const;
  // False when the file could not be written.
  bool WriteInt(const char* key, int value);
  bool WriteString(const char* key, const char* value);

 private:
  std::string Section;
  std::string FileName;
};
