// The registration database's store, TRegKey, and the desktop mirror of the
// text-file association, with HOME and the XDG folders in a temporary folder.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "regkey.h"
#include "registry.h"
#include "version.h"

extern char** environ;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string ProgramPath() {
  char path[4096];
  GetModuleFileName(nullptr, path, sizeof path);
  return path;
}

// The association written as the application writes it: the three
// extension keys, then the class, its open and print commands and its icon,
// each through TRegKey and the default-value write. The results, in order.
std::vector<LONG> WriteAssociation(bool install) {
  std::string program = install ? ProgramPath() : "notepad.exe";
  std::string open = program + " \"%1\"";
  std::string print = program + " -p \"%1\"";
  std::vector<LONG> results;
  for (const char* ext : {".txt", ".ini", ".inf"}) {
    TRegKey key(HKEY_CLASSES_ROOT, ext);
    results.push_back(RegSetValue(key, nullptr, REG_SZ, "textfiles", 9));
  }
  TRegKey key(HKEY_CLASSES_ROOT, "textfiles");
  results.push_back(RegSetValue(key, nullptr, REG_SZ, "Text Files", 10));
  results.push_back(RegSetValue(key, "shell\\open\\command", REG_SZ, open.c_str(), (DWORD)open.size()));
  results.push_back(RegSetValue(key, "shell\\print\\command", REG_SZ, print.c_str(), (DWORD)print.size()));
  results.push_back(RegSetValue(key, "DefaultIcon", REG_SZ, program.c_str(), (DWORD)program.size()));
  return results;
}

const std::vector<LONG> kAllWritten(7, ERROR_SUCCESS);

// A default value read back through a new handle; "<error N>" when absent.
std::string Query(const char* subKey) {
  char value[8192];
  LONG length = sizeof value;
  LONG r = RegQueryValue(HKEY_CLASSES_ROOT, subKey, value, &length);
  return r == ERROR_SUCCESS ? std::string(value) : "<error " + std::to_string(r) + ">";
}

// Runs a program (no shell) with the test's environment and the changes
// given ("NAME=value" sets, "NAME" removes); its standard output.
std::string RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env, int* status = nullptr) {
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) vars.push_back(*e);
  for (const std::string& change : env) {
    std::string name = change.substr(0, change.find('='));
    std::erase_if(vars, [&](const std::string& v) { return v.compare(0, name.size() + 1, name + "=") == 0; });
    if (change.find('=') != std::string::npos) vars.push_back(change);
  }
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& v : vars) envp.push_back(const_cast<char*>(v.c_str()));
  envp.push_back(nullptr);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "<no pipe>";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid;
  int e = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; e == 0 && (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) out.append(buf, (size_t)n);
  ::close(pipeFds[0]);
  int st = -1;
  if (e == 0) ::waitpid(pid, &st, 0);
  if (status) *status = st;
  return out;
}

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// A value of a desktop entry's group ("Desktop Entry", "Desktop Action Print").
std::string EntryValue(const std::string& entry, const std::string& group, const std::string& key) {
  std::stringstream lines(entry);
  bool in = false;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] == '[') in = line == "[" + group + "]";
    else if (in && line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
  }
  return "<none>";
}

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/pw-registry-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    Root = tmpl;
    Config = Root + "/config";
    Data = Root + "/data";
    Share = Root + "/share";
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
      const char* old = std::getenv(v);
      Saved.push_back({v, old ? old : "", old != nullptr});
    }
    setenv("HOME", Root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", Config.c_str(), 1);
    setenv("XDG_DATA_HOME", Data.c_str(), 1);
    // The system's MIME database knows .txt; a database of the test's own
    // names types for .ini and .inf (one case-sensitive pattern among them).
    setenv("XDG_DATA_DIRS", (Share + ":/usr/share").c_str(), 1);
    ASSERT_EQ(::mkdir(Share.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((Share + "/mime").c_str(), 0700), 0);
    WriteFile(Share + "/mime/globs2",
              "# test database\n"
              "50:text/x-test-ini:*.ini\n"
              "50:application/x-test-inf:*.INF\n"
              "50:application/x-test-cs:*.inf:cs\n"
              "50:text/x-test-other:*.cfg\n");
  }
  void TearDown() override {
    PwSetModuleFileName(nullptr);
    for (const SavedVar& s : Saved) {
      if (s.Set) setenv(s.Name.c_str(), s.Value.c_str(), 1);
      else unsetenv(s.Name.c_str());
    }
    RunProgram({"rm", "-rf", Root}, {});
  }

  std::string MimeApps() const { return Config + "/mimeapps.list"; }
  std::string Entry() const { return Data + "/applications/penwright.desktop"; }

  // xdg-mime's answer with this test's folders and no desktop of its own.
  std::string XdgDefault(const char* type) {
    std::string out = RunProgram({"xdg-mime", "query", "default", type},
                          {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                           "XDG_SESSION_DESKTOP"});
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

  struct SavedVar {
    std::string Name, Value;
    bool Set;
  };
  std::vector<SavedVar> Saved;
  std::string Root, Config, Data, Share;
};

// ---------------------------------------------------------------- the store

TEST_F(Registry, StoreHoldsValuesAcrossHandlesAndReadsBackFromItsFile) {
  const std::string tricky = "a \"quoted\" C:\\path\twith\ttabs\nline two\x01 caf\xC3\xA9";
  {
    TRegKey key(HKEY_CLASSES_ROOT, "textfiles\\shell\\open\\command");
    ASSERT_NE(key.GetHandle(), nullptr);
    EXPECT_EQ(RegSetValue(key, nullptr, REG_SZ, tricky.c_str(), (DWORD)tricky.size()), ERROR_SUCCESS);
  }
  // A plain text file in the configuration folder, readable by a user.
  EXPECT_EQ(PwRegistryFile(), Config + "/penwright/registry.txt");
  std::string file = ReadFile(PwRegistryFile());
  EXPECT_NE(file.find("[HKEY_CLASSES_ROOT\\textfiles]\n"), std::string::npos) << file;
  EXPECT_NE(file.find("[HKEY_CLASSES_ROOT\\textfiles\\shell\\open\\command]\n"
                      "@=\"a \\\"quoted\\\" C:\\\\path\\twith\\ttabs\\nline two\\x01 caf\xC3\xA9\"\n"),
            std::string::npos)
      << file;
  // Nothing is held in memory: what the file says is what is read, under
  // any case of the key's name.
  EXPECT_EQ(Query("TEXTFILES\\Shell\\Open\\Command"), tricky);
  WriteFile(PwRegistryFile(), file + "\n[HKEY_CLASSES_ROOT\\.log]\n@=\"logfile\"\n");
  EXPECT_EQ(Query(".log"), "logfile");
  EXPECT_EQ(Query("textfiles\\shell\\open\\command"), tricky);
}

TEST_F(Registry, KeysAndQueriesAnswerAsTheApiDoes) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "textfiles", &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  {
    TRegKey missing(HKEY_CLASSES_ROOT, "textfiles", TRegKey::NoCreate);
    EXPECT_EQ(missing.GetHandle(), nullptr);
    EXPECT_EQ(missing.GetResult(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegSetValue(missing, nullptr, REG_SZ, "x", 1), ERROR_INVALID_HANDLE);
  }
  EXPECT_FALSE(Exists(PwRegistryFile()));  // opening without creating writes nothing

  ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "textfiles\\shell", &key), ERROR_SUCCESS);
  EXPECT_EQ(Query("textfiles"), "");  // a key without a value
  EXPECT_EQ(RegSetValue(key, "open", REG_SZ, "abcdef", 3), ERROR_SUCCESS);
  EXPECT_EQ(Query("textfiles\\shell\\open"), "abc");  // the given length
  EXPECT_EQ(RegSetValue(key, "open", REG_SZ, "xy", 40), ERROR_SUCCESS);
  EXPECT_EQ(Query("textfiles\\shell\\open"), "xy");  // up to the NUL
  EXPECT_EQ(RegSetValue(key, "open", 7, "xy", 2), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValue(key, "bad\nname", REG_SZ, "xy", 2), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegSetValue(key, nullptr, REG_SZ, "x", 1), ERROR_INVALID_HANDLE);

  // Sizes in bytes with the NUL: a buffer just large enough, one too small.
  char fits[3];
  LONG length = sizeof fits;
  EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "textfiles\\shell\\open", fits, &length), ERROR_SUCCESS);
  EXPECT_STREQ(fits, "xy");
  EXPECT_EQ(length, 3);
  char tiny[2];
  length = sizeof tiny;
  EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "textfiles\\shell\\open", tiny, &length), ERROR_MORE_DATA);
  EXPECT_STREQ(tiny, "x");
  EXPECT_EQ(length, 3);
  length = 0;
  EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "textfiles\\shell\\open", nullptr, &length), ERROR_SUCCESS);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(Query("textfiles\\shell\\print"), "<error 2>");
}

TEST_F(Registry, AStoreThatCannotBeWrittenOrReadIsReportedAndKept) {
  // The configuration folder's place taken by a file: nothing can be stored.
  WriteFile(Config, "not a folder");
  TRegKey key(HKEY_CLASSES_ROOT, ".txt");
  EXPECT_EQ(key.GetHandle(), nullptr);
  EXPECT_EQ(key.GetResult(), ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, ".txt", REG_SZ, "textfiles", 9), ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(ReadFile(Config), "not a folder");

  // A store that cannot be read is never written over.
  ::unlink(Config.c_str());
  ASSERT_EQ(::mkdir(Config.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((Config + "/penwright").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(PwRegistryFile().c_str(), 0700), 0);
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, ".txt", REG_SZ, "textfiles", 9), ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(Query(".txt"), "<error 1016>");
}

// ---------------------------------------------------------------- the association

TEST_F(Registry, InstallingWritesTheKeysTheEntryAndTheDefaults) {
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, ".txt", REG_SZ, "txtfile", 7), ERROR_SUCCESS);  // another's value
  EXPECT_EQ(WriteAssociation(true), kAllWritten);
  const std::string program = ProgramPath();
  EXPECT_EQ(Query(".txt"), "textfiles");
  EXPECT_EQ(Query(".ini"), "textfiles");
  EXPECT_EQ(Query(".inf"), "textfiles");
  EXPECT_EQ(Query("textfiles"), "Text Files");
  EXPECT_EQ(Query("textfiles\\shell\\open\\command"), program + " \"%1\"");
  EXPECT_EQ(Query("textfiles\\shell\\print\\command"), program + " -p \"%1\"");
  EXPECT_EQ(Query("textfiles\\DefaultIcon"), program);

  std::string entry = ReadFile(Entry());
  EXPECT_EQ(EntryValue(entry, "Desktop Entry", "Type"), "Application");
  EXPECT_EQ(EntryValue(entry, "Desktop Entry", "Exec"), PwDesktopExecArg(program) + " %f");
  EXPECT_EQ(EntryValue(entry, "Desktop Entry", "Actions"), "Print;");
  EXPECT_EQ(EntryValue(entry, "Desktop Entry", "MimeType"),
            "text/plain;text/x-test-ini;application/x-test-inf;application/x-test-cs;");
  EXPECT_NE(EntryValue(entry, "Desktop Entry", "Icon"), "<none>");
  EXPECT_EQ(EntryValue(entry, "Desktop Action Print", "Exec"), PwDesktopExecArg(program) + " -p %f");
  EXPECT_EQ(ReadFile(MimeApps()),
            "[Default Applications]\n"
            "text/plain=penwright.desktop;\n"
            "text/x-test-ini=penwright.desktop;\n"
            "application/x-test-inf=penwright.desktop;\n"
            "application/x-test-cs=penwright.desktop;\n");
}

TEST_F(Registry, InstallingTwiceLeavesWhatInstallingOnceLeft) {
  EXPECT_EQ(WriteAssociation(true), kAllWritten);
  std::vector<std::string> once = {ReadFile(PwRegistryFile()), ReadFile(Entry()), ReadFile(MimeApps())};
  EXPECT_EQ(WriteAssociation(true), kAllWritten);
  EXPECT_EQ((std::vector<std::string>{ReadFile(PwRegistryFile()), ReadFile(Entry()), ReadFile(MimeApps())}), once);
}

TEST_F(Registry, RemovingWritesNotepadAndHandsBackOnlyOurDefaults) {
  const std::string before =
      "# the user's own\n"
      "[Added Associations]\n"
      "text/plain=penwright.desktop;viewer.desktop;\n"
      "\n"
      "[Default Applications]\n"
      "image/png=viewer.desktop;\n"
      "text/plain = other.desktop;second.desktop;\n"
      "text/x-test-other=penwright.desktop;\n"
      "\n"
      "[Other Group]\n"
      "text/plain=penwright.desktop;\n";
  ASSERT_EQ(::mkdir(Config.c_str(), 0700), 0);
  WriteFile(MimeApps(), before);
  EXPECT_EQ(WriteAssociation(true), kAllWritten);
  EXPECT_EQ(ReadFile(MimeApps()),
            "# the user's own\n"
            "[Added Associations]\n"
            "text/plain=penwright.desktop;viewer.desktop;\n"
            "\n"
            "[Default Applications]\n"
            "image/png=viewer.desktop;\n"
            "text/plain=penwright.desktop;other.desktop;second.desktop;\n"
            "text/x-test-other=penwright.desktop;\n"
            "text/x-test-ini=penwright.desktop;\n"
            "application/x-test-inf=penwright.desktop;\n"
            "application/x-test-cs=penwright.desktop;\n"
            "\n"
            "[Other Group]\n"
            "text/plain=penwright.desktop;\n");

  EXPECT_EQ(WriteAssociation(false), kAllWritten);
  EXPECT_EQ(Query(".txt"), "textfiles");
  EXPECT_EQ(Query("textfiles\\shell\\open\\command"), "notepad.exe \"%1\"");
  EXPECT_EQ(Query("textfiles\\shell\\print\\command"), "notepad.exe -p \"%1\"");
  EXPECT_EQ(Query("textfiles\\DefaultIcon"), "notepad.exe");
  // The entry stays a program's entry but claims no types any more.
  std::string entry = ReadFile(Entry());
  EXPECT_EQ(EntryValue(entry, "Desktop Entry", "MimeType"), "<none>");
  EXPECT_EQ(EntryValue(entry, "Desktop Entry", "Exec"), PwDesktopExecArg(ProgramPath()) + " %f");
  // Our defaults out again; every other line as it was (the text/plain
  // line is the one we changed, so it comes back in our spelling).
  EXPECT_EQ(ReadFile(MimeApps()),
            "# the user's own\n"
            "[Added Associations]\n"
            "text/plain=penwright.desktop;viewer.desktop;\n"
            "\n"
            "[Default Applications]\n"
            "image/png=viewer.desktop;\n"
            "text/plain=other.desktop;second.desktop;\n"
            "text/x-test-other=penwright.desktop;\n"
            "\n"
            "[Other Group]\n"
            "text/plain=penwright.desktop;\n");
}

TEST_F(Registry, AMirrorThatCannotBeWrittenIsReportedWithTheValueStored) {
  WriteFile(Data, "not a folder");
  std::vector<LONG> results = WriteAssociation(true);
  EXPECT_EQ(results[4], ERROR_REGISTRY_IO_FAILED);  // the open command
  results.erase(results.begin() + 4);
  EXPECT_EQ(results, std::vector<LONG>(6, ERROR_SUCCESS));
  EXPECT_EQ(Query("textfiles\\shell\\open\\command"), ProgramPath() + " \"%1\"");
  EXPECT_FALSE(Exists(MimeApps()));  // no defaults for an entry that is not there
}

// ---------------------------------------------------------------- Exec quoting

TEST(DesktopExec, ArgumentsAreQuotedAndEscapedForTheEntry) {
  struct Case {
    const char* Arg;
    const char* Written;  // as it stands in the file
  } cases[] = {
      {"/usr/bin/penwright", "\"/usr/bin/penwright\""},
      {"/opt/my apps/pw", "\"/opt/my apps/pw\""},
      {" lead", "\" lead\""},
      {"/a\"b", "\"/a\\\\\"b\""},
      {"/a\\b", "\"/a\\\\\\\\b\""},
      {"/a$HOME", "\"/a\\\\$HOME\""},
      {"/a`id`", "\"/a\\\\`id\\\\`\""},
      {"/100%f", "\"/100%%f\""},
      {"/a'b;c|d&e<f>g~h*i?j#k(l)m", "\"/a'b;c|d&e<f>g~h*i?j#k(l)m\""},
      {"/a\nb\tc", "\"/a\\nb\\tc\""},
      {"/caf\xC3\xA9", "\"/caf\xC3\xA9\""},
      {"/bad\xE9", ""},   // not UTF-8
      {"/bad\x01", ""},   // a control character an entry cannot carry
  };
  for (const Case& c : cases) EXPECT_EQ(PwDesktopExecArg(c.Arg), c.Written) << c.Arg;
}

// The entry's Exec lines as a desktop launcher reads them: the program, at
// paths with blanks and the characters that need quoting, is started with
// the file's name as one argument. The Print action's line is launched as
// an entry of its own.
TEST_F(Registry, TheEntryStartsTheProgramWithTheFileAsALauncherReadsIt) {
  if (!OnPath("gio")) GTEST_SKIP() << "no gio to launch desktop entries";
  const std::string out = Root + "/args";
  for (const char* folder : {"/plain", "/my apps", "/q\"uo`te$HOME\\x"}) {
    std::string dir = Root + folder;
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    std::string program = dir + "/editor";
    WriteFile(program, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$PW_ARGS.tmp\"\nmv \"$PW_ARGS.tmp\" \"$PW_ARGS\"\n");
    ASSERT_EQ(::chmod(program.c_str(), 0700), 0);
    PwSetModuleFileName(program.c_str());
    ASSERT_EQ(WriteAssociation(true), kAllWritten);
    std::string entry = ReadFile(Entry());
    std::string printEntry = Root + "/print.desktop";
    WriteFile(printEntry, "[Desktop Entry]\nType=Application\nName=Print\nExec=" +
                              EntryValue(entry, "Desktop Action Print", "Exec") + "\n");
    struct Launch {
      std::string DesktopFile, Expected;
    } launches[] = {{Entry(), ""}, {printEntry, "-p\n"}};
    for (const Launch& l : launches) {
      for (const std::string& file : {Root + "/notes.txt", Root + "/my notes $1 'x'.txt"}) {
        ::unlink(out.c_str());
        int status = 0;
        RunProgram({"gio", "launch", l.DesktopFile, file}, {"PW_ARGS=" + out}, &status);
        EXPECT_EQ(status, 0) << program;
        for (int i = 0; i < 500 && !Exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(ReadFile(out), l.Expected + file + "\n") << program << " " << l.DesktopFile;
      }
    }
  }
}

// The system's own tool names the entry as the default for text files after
// installing, and no longer after removing; another program's default for
// another type stays.
TEST_F(Registry, XdgMimeNamesTheEntryAfterInstallingAndNotAfterRemoving) {
  if (!OnPath("xdg-mime")) GTEST_SKIP() << "xdg-mime (xdg-utils) is not installed";
  ASSERT_EQ(::mkdir(Config.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(Data.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((Data + "/applications").c_str(), 0700), 0);
  WriteFile(Data + "/applications/viewer.desktop", "[Desktop Entry]\nType=Application\nName=V\nExec=true %f\n");
  WriteFile(MimeApps(), "[Default Applications]\nimage/png=viewer.desktop;\n");
  EXPECT_EQ(WriteAssociation(true), kAllWritten);
  EXPECT_EQ(XdgDefault("text/plain"), "penwright.desktop");
  EXPECT_EQ(XdgDefault("text/x-test-ini"), "penwright.desktop");
  EXPECT_EQ(WriteAssociation(false), kAllWritten);
  EXPECT_NE(XdgDefault("text/plain"), "penwright.desktop");
  EXPECT_EQ(XdgDefault("image/png"), "viewer.desktop");
}

}  // namespace
