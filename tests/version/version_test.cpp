// The version functions over the program's version block and over blocks
// given through the resource override, OemToAnsi, and TProjectRCVersion.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "applicat.h"
#include "rcversion.h"
#include "resdata.h"
#include "version.h"

namespace {

// A null module handle asks for the path of the running program itself.
std::string ModuleName() {
  char name[4096];
  GetModuleFileName(nullptr, name, sizeof name);
  return name;
}

// The program's block as GetFileVersionInfo gives it.
std::vector<unsigned char> ProgramBlock() {
  std::string name = ModuleName();
  // Starts at 1 so that the check for 0 below shows that the size call wrote the handle.
  DWORD handle = 1;
  DWORD size = GetFileVersionInfoSize(name.c_str(), &handle);
  EXPECT_EQ(handle, 0u);
  std::vector<unsigned char> block(size);
  // A zero size stops before the second call, so an empty buffer is never handed over; the failure
  // is recorded and the empty block returned, as a function with a return value cannot use ASSERT.
  EXPECT_TRUE(size && GetFileVersionInfo(name.c_str(), handle, size, block.data()));
  return block;
}

std::string Text(const std::vector<unsigned char>& block, const char* key) {
  void* value = nullptr;
  uint length = 0;
  if (!VerQueryValue(block.data(), key, &value, &length)) return "<none>";
  EXPECT_EQ(length, std::strlen(static_cast<const char*>(value)) + 1) << key;
  return static_cast<const char*>(value);
}

// What the reader finds: the four texts, "<none>" for those it does not.
struct TFound {
  std::string Name, Version, Legal, Special;
  bool operator==(const TFound&) const = default;
};

// Lets a failed EXPECT_EQ print the four texts instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const TFound& f) {
  return os << "{" << f.Name << ", " << f.Version << ", " << f.Legal << ", " << f.Special << "}";
}

// Builds a new reader on each call, so a module name or block override must be in force before the
// call. The texts are copied into strings while the reader still lives.
TFound Read(TModule* module = nullptr) {
  TProjectRCVersion reader(module);
  // Looks at the pointer only when the getter succeeded; a std::string must not be made from the
  // null it starts with.
  auto get = [](bool found, const char* value) { return found ? std::string(value) : std::string("<none>"); };
  const char *name = nullptr, *version = nullptr, *legal = nullptr, *special = nullptr;
  // The getters run in statements of their own: inside the get() calls below, the order of
  // arguments is unspecified and a pointer could be read before its getter had set it.
  bool n = reader.GetProductName(name), v = reader.GetProductVersion(version), l = reader.GetLegalNotice(legal),
       s = reader.GetSpecialBuild(special);
  return {get(n, name), get(v, version), get(l, legal), get(s, special)};
}

// Installs a version record of its own (Data nullptr: no block) while it lives.
struct TBlockOverride {
  // The table is handed over without a count, and a zeroed entry follows the single record. It is
  // a member, so it lives as long as the override is installed.
  explicit TBlockOverride(const PwVersionBlock* block) {
    Table[0] = {PW_RT_VERSION, 1, nullptr, block, block ? sizeof *block : 0};
    Table[1] = {0, 0, nullptr, nullptr, 0};
    PwSetResourceOverride(Table);
  }
  // Removes whatever override is installed rather than bringing back an earlier one, so these
  // objects must not be nested.
  ~TBlockOverride() { PwSetResourceOverride(nullptr); }
  PwResource Table[2];
};

const char kLegal[] = "Copyright \xA9 The Penwright developers. Free to use, copy and share.";

// ---------------------------------------------------------------- the program's block

TEST(ProgramVersion, TheReaderFindsTheProgramsTexts) {
  EXPECT_EQ(Read(), (TFound{"Penwright", "1.13", kLegal, "<none>"}));
  TModule module("penwright");
  EXPECT_EQ(Read(&module), (TFound{"Penwright", "1.13", kLegal, "<none>"}));
}

TEST(ProgramVersion, TheBlockHoldsItsTranslationAndStringsUnderAnyCase) {
  std::vector<unsigned char> block = ProgramBlock();
  void* value = nullptr;
  uint length = 0;
  ASSERT_TRUE(VerQueryValue(block.data(), "\\varfileinfo\\TRANSLATION", &value, &length));
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(value) % 4, 0u);  // a 32-bit value in place
  const unsigned char* bytes = static_cast<const unsigned char*>(value);
  // Two little-endian words, 0x0409 (US English) and 0x04E4 (code page 1252), which written as hex
  // digits give the key 040904E4 used in the paths below.
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 4), (std::vector<unsigned char>{0x09, 0x04, 0xE4, 0x04}));
  EXPECT_EQ(Text(block, "\\StringFileInfo\\040904e4\\ProductName"), "Penwright");
  EXPECT_EQ(Text(block, "\\STRINGFILEINFO\\040904E4\\productversion"), "1.13");
  // Differs from the product version 1.13, so a mix-up of the two keys would show.
  EXPECT_EQ(Text(block, "\\StringFileInfo\\040904E4\\FileVersion"), "1.12");
  EXPECT_EQ(Text(block, "\\StringFileInfo\\040904E4\\LegalCopyright"), kLegal);
  EXPECT_EQ(Text(block, "\\StringFileInfo\\040904E4\\SpecialBuild"), "<none>");
  EXPECT_EQ(Text(block, "\\StringFileInfo\\040704E4\\ProductName"), "<none>");
  EXPECT_EQ(Text(block, "ProductName"), "<none>");  // only full paths
}

TEST(ProgramVersion, OnlyTheProgramsOwnFileHasABlock) {
  std::string name = ModuleName();
  DWORD handle = 0;
  EXPECT_GT(GetFileVersionInfoSize(name.c_str(), &handle), 0u);
  EXPECT_EQ(GetFileVersionInfoSize("/bin/sh", &handle), 0u);
  EXPECT_EQ(GetFileVersionInfoSize(nullptr, &handle), 0u);
  // One character more than the real name must not match, and the handle pointer may be null.
  EXPECT_EQ(GetFileVersionInfoSize((name + "x").c_str(), nullptr), 0u);

  // A buffer smaller than the block is refused and left alone.
  DWORD size = GetFileVersionInfoSize(name.c_str(), &handle);
  // The fill pattern makes a partial write visible; one byte too few is the closest case to a
  // buffer that fits.
  std::vector<unsigned char> small(size - 1, 0xAA);
  EXPECT_FALSE(GetFileVersionInfo(name.c_str(), 0, size - 1, small.data()));
  EXPECT_EQ(small, std::vector<unsigned char>(size - 1, 0xAA));
}

// The reader converts the module's name from OEM to ANSI before asking for
// its block; the program's block is found all the same.
TEST(ProgramVersion, AModuleNameBeyondAsciiStillFindsTheBlock) {
  // The literal is split after A9 because the "d" that follows is a hex digit and would join the
  // escape; "n" is not, so the second one needs no split.
  PwSetModuleFileName("/opt/\xC3\xA9" "diteurs/p\xC3\xA9nwright");
  char converted[64];
  OemToAnsi("/opt/\xC3\xA9" "diteurs/p\xC3\xA9nwright", converted);
  // Makes sure that the conversion really changes this name; otherwise the lookup below would
  // prove nothing.
  EXPECT_STRNE(converted, "/opt/\xC3\xA9" "diteurs/p\xC3\xA9nwright");
  EXPECT_GT(GetFileVersionInfoSize(converted, nullptr), 0u);
  EXPECT_EQ(Read(), (TFound{"Penwright", "1.13", kLegal, "<none>"}));
  // The name is global state and would carry over into later tests.
  PwSetModuleFileName(nullptr);
}

// A program path longer than the old platform's 254 characters is read
// whole, so that it still names the program's file.
TEST(ProgramVersion, ALongModulePathStillFindsTheBlock) {
  // Each step adds 26 characters to the initial 4, so the loop ends at 4 + 23 * 26 = 602, and the
  // full path has 612.
  std::string path = "/opt";
  while (path.size() < 600) path += "/a-folder-with-a-long-name";
  PwSetModuleFileName((path + "/penwright").c_str());
  EXPECT_EQ(Read(), (TFound{"Penwright", "1.13", kLegal, "<none>"}));
  PwSetModuleFileName(nullptr);
}

// ---------------------------------------------------------------- other blocks

const PwVersionTranslation kUs[] = {{0x0409, 0x04E4}};
const PwVersionTranslation kGermanFirst[] = {{0x0407, 0x04E4}, {0x0409, 0x04E4}};
const PwVersionTranslation kOtherCodePage[] = {{0x0409, 0x04B0}};

const PwVersionString kVersionOnly[] = {{"ProductVersion", "2.0"}, {"LegalCopyright", "Notice"}};
const PwVersionString kUsStrings[] = {
    {"ProductName", "Penwright"}, {"ProductVersion", "1.13"}, {"SpecialBuild", "Test build"}};
const PwVersionString kGermanStrings[] = {{"ProductName", "Penwright DE"}, {"ProductVersion", "1.13 de"}};
const PwVersionString kUnicodeStrings[] = {{"ProductName", "Penwright U"}, {"ProductVersion", "1.13 u"}};

const PwVersionStringTable kVersionOnlyTables[] = {{{0x0409, 0x04E4}, kVersionOnly, 2}};
// US strings come first here while kGermanFirst names German first, so a reader that went by the
// order of the tables would find "Penwright" instead of "Penwright DE".
const PwVersionStringTable kBothTables[] = {{{0x0409, 0x04E4}, kUsStrings, 3}, {{0x0407, 0x04E4}, kGermanStrings, 2}};
// Both tables share the language, so only the code page can tell them apart.
const PwVersionStringTable kTwoCodePages[] = {{{0x0409, 0x04E4}, kUsStrings, 3},
                                              {{0x0409, 0x04B0}, kUnicodeStrings, 2}};

TEST(OtherBlocks, TheReaderQueriesUnderTheFirstTranslationOnly) {
  const PwVersionBlock versionOnly = {kUs, 1, kVersionOnlyTables, 1};
  const PwVersionBlock usWithSpecial = {kUs, 1, kBothTables, 2};
  const PwVersionBlock germanFirst = {kGermanFirst, 2, kBothTables, 2};
  const PwVersionBlock otherCodePage = {kOtherCodePage, 1, kTwoCodePages, 2};
  // The strings are present, but nothing says which table to use; the reader must not fall back on
  // a fixed language.
  const PwVersionBlock noTranslation = {nullptr, 0, kBothTables, 2};
  const PwVersionBlock translationNoStrings = {kUs, 1, nullptr, 0};
  struct Case {
    const char* What;
    const PwVersionBlock* Block;
    TFound Expected;
  } cases[] = {
      {"a version but no product name", &versionOnly, {"<none>", "2.0", "Notice", "<none>"}},
      {"a special build", &usWithSpecial, {"Penwright", "1.13", "<none>", "Test build"}},
      {"another language first", &germanFirst, {"Penwright DE", "1.13 de", "<none>", "<none>"}},
      {"another code page", &otherCodePage, {"Penwright U", "1.13 u", "<none>", "<none>"}},
      {"no translation table", &noTranslation, {"<none>", "<none>", "<none>", "<none>"}},
      {"a translation without strings", &translationNoStrings, {"<none>", "<none>", "<none>", "<none>"}},
      {"no block at all", nullptr, {"<none>", "<none>", "<none>", "<none>"}},
  };
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so each case starts without the previous block.
    TBlockOverride over(c.Block);
    EXPECT_EQ(Read(), c.Expected) << c.What;
  }
  EXPECT_EQ(Read(), (TFound{"Penwright", "1.13", kLegal, "<none>"}));  // the program's again
}

TEST(OtherBlocks, ABlockThatIsNotOneFindsNothing) {
  // Entries whose lengths run past the block's end, or a key without its NUL.
  struct Case {
    const char* What;
    std::vector<unsigned char> Bytes;
  } cases[] = {
      {"entry past the end", {16, 0, 0, 0, 200, 0, 4, 0, 1, 0, 'k', 0, 0, 0, 0, 0}},
      {"key without NUL", {16, 0, 0, 0, 12, 0, 0, 0, 1, 0, 'k', 'k', 'k', 'k', 'k', 'k'}},
      {"entry shorter than its header", {12, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}},
      {"empty", {4, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // A non-null start value shows that a failed query clears the pointer itself. The call gets no
    // buffer size, so the bounds must come from the block's own data.
    void* value = reinterpret_cast<void*>(1);
    EXPECT_FALSE(VerQueryValue(c.Bytes.data(), "k", &value, nullptr)) << c.What;
    EXPECT_EQ(value, nullptr) << c.What;
  }
}

// ---------------------------------------------------------------- OEM to ANSI

TEST(OemToAnsi, ConvertsByteByByteInPlaceOrNot) {
  struct Case {
    const char* Oem;
    const char* Ansi;
  } cases[] = {
      {"/usr/bin/penwright", "/usr/bin/penwright"},
      {"\x82t\x82", "\xE9t\xE9"},         // é
      {"\x9A\x81\xE1", "\xDC\xFC\xDF"},   // Ü ü ß
      {"\xB0\xC4", "??"},                 // box drawing: not in 1252
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[32];
    OemToAnsi(c.Oem, out);
    EXPECT_STREQ(out, c.Ansi) << c.Oem;
    // Converting in place works because each byte gives exactly one byte, even an unmappable one,
    // which becomes "?".
    std::strcpy(out, c.Oem);
    OemToAnsi(out, out);
    EXPECT_STREQ(out, c.Ansi) << c.Oem;
  }
}

}  // namespace
