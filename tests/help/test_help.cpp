// Help: WinHelp's answers, the help window, the popup and how it closes, the
// help file's format on odd input, and the program's own help file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "applicat.h"
#include "testseam.h"
#include "windows.h"
#include "winhelp.h"

namespace {

// What a popup shows when the file has no topic for the number asked. It is compared exactly, so
// the viewer's wording and this one must change together.
const char* const kNoHelp = "No help is available for this item.";

// The help file in the source tree, named by its full path. Tests that pass the bare name
// penwr.hlp read the copy beside the program instead.
std::string SourceHelpFile() { return std::string(PENWRIGHT_SOURCE_DIR) + "/res/penwr.hlp"; }

// Gives a test its own temporary folder and closes the viewer afterwards. The viewer's state is
// read without naming a window, so a window or popup left open would show up in the next test's
// checks.
class Help : public ::testing::Test {
 protected:
  void SetUp() override {
    PwTestApp();
    char tmpl[] = "/tmp/pw_help_XXXXXX";
    // mkdtemp writes the real name over the six X's, which is why the template is a local array
    // and not a string literal.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    Dir = tmpl;
  }
  void TearDown() override {
    // Quitting comes before the files are deleted, and the events it leaves queued are served here
    // so that they do not run into the next test.
    WinHelp(nullptr, nullptr, HELP_QUIT, 0);
    PwProcessEvents();
    // rmdir removes nothing but an empty folder, so a test that makes a file without Write has to
    // add it to Files itself, as the one with the named pipe does.
    for (const std::string& f : Files) unlink(f.c_str());
    rmdir(Dir.c_str());
  }
  // A help file in the test's folder holding exactly these bytes.
  std::string Write(const std::string& bytes) {
    std::string path = Dir + "/h" + std::to_string(Files.size()) + ".hlp";
    std::ofstream(path, std::ios::binary) << bytes;
    Files.push_back(path);
    return path;
  }
  // Serves the queued events first, so the answer includes what the viewer left to the event loop.
  // It is a copy taken at that moment and has to be fetched again after the next click, key or
  // request.
  static PwHelpViewerState State() {
    PwProcessEvents();
    return PwGetHelpViewerState();
  }
  std::string Dir;
  std::vector<std::string> Files;
};

// A file that cannot be used as help differs from a number the file lacks: here even
// HELP_CONTEXTPOPUP opens nothing, while a missing number in a readable file opens a popup that
// says so.
TEST_F(Help, NoHelpFileAnswersFalseAndShowsNothing) {
  std::string empty = Write("");
  std::string noTopic = Write("; only a comment\ntext before any topic\n[not a header]\n");
  std::string fifo = Dir + "/pipe.hlp";  // opening it for reading would wait for a writer
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Files.push_back(fifo);
  struct Case {
    const char* What;
    std::string File;
  } cases[] = {
      {"missing beside the program", "no-such-file.hlp"},
      {"missing in a folder", Dir + "/absent.hlp"},
      {"a folder", Dir},
      {"empty name", ""},
      {"empty file", empty},
      {"a file without topics", noTopic},
      {"a named pipe", fifo},
  };
  for (const Case& c : cases)
    for (uint command : {HELP_INDEX, HELP_HELPONHELP, HELP_CONTEXTPOPUP}) {
      EXPECT_EQ(WinHelp(nullptr, c.File.c_str(), command, 24333), FALSE) << c.What << " " << command;
      PwHelpViewerState s = State();
      EXPECT_FALSE(s.WindowOpen) << c.What;
      EXPECT_FALSE(s.PopupOpen) << c.What;
    }
  EXPECT_EQ(WinHelp(nullptr, nullptr, HELP_INDEX, 0), FALSE);
  EXPECT_EQ(WinHelp(nullptr, "penwr.hlp", 0x99, 0), FALSE);  // no such command
}

TEST_F(Help, ContentsAndUsingHelpShareOneWindow) {
  // Found beside the program: the build puts it there.
  ASSERT_EQ(WinHelp(nullptr, "penwr.hlp", HELP_INDEX, 0), TRUE);
  PwHelpViewerState s = State();
  EXPECT_TRUE(s.WindowOpen);
  EXPECT_EQ(s.WindowTopic, "contents");
  EXPECT_EQ(s.Title, "Penwright Help");
  EXPECT_EQ(s.WindowCaption, "Penwright Help");
  EXPECT_NE(s.Text.find("New\tCtrl+N"), std::string::npos) << s.Text;
  EXPECT_NE(s.Text.find("Acute\tCtrl+Shift+E"), std::string::npos);
  EXPECT_FALSE(PwHelpClick("Back"));  // nothing read before

  ASSERT_EQ(WinHelp(nullptr, "penwr.hlp", HELP_HELPONHELP, 0), TRUE);
  s = State();
  EXPECT_TRUE(s.WindowOpen);
  EXPECT_EQ(s.WindowTopic, "using");
  EXPECT_EQ(s.Title, "Using help");
  EXPECT_EQ(s.WindowCaption, "Penwright Help - Using help");
  // The same window: it remembers the contents it showed before.
  ASSERT_TRUE(PwHelpClick("Back"));
  EXPECT_EQ(State().WindowTopic, "contents");
}

TEST_F(Help, WindowFollowsLinksAndGoesBack) {
  std::string file = Write(
      "[topic contents]\nList\n{First|1}\tF1\n{Second|2}\tF2\n"
      "[topic 1]\nOne\nSee {the second|2}.\n"
      "[topic 2]\nTwo\nBody of two.\n");
  ASSERT_EQ(WinHelp(nullptr, file.c_str(), HELP_INDEX, 0), TRUE);
  // The title line List is not part of the text, and of each link just the label is left:
  // {First|1} shows as First. The tab and key name behind it stay.
  EXPECT_EQ(State().Text, "First\tF1\nSecond\tF2");
  ASSERT_TRUE(PwHelpClick("First"));
  PwHelpViewerState s = State();
  EXPECT_EQ(s.WindowTopic, "1");
  EXPECT_EQ(s.Text, "See the second.");
  ASSERT_TRUE(PwHelpClick("the second"));
  EXPECT_EQ(State().Title, "Two");
  EXPECT_FALSE(PwHelpClick("Second"));  // not a link of this topic
  // The way there was contents, 1, 2, so two steps back reach the contents and a third has nothing
  // to return to.
  ASSERT_TRUE(PwHelpClick("Back"));
  EXPECT_EQ(State().WindowTopic, "1");
  ASSERT_TRUE(PwHelpClick("Back"));
  EXPECT_EQ(State().WindowTopic, "contents");
  EXPECT_FALSE(PwHelpClick("Back"));
  ASSERT_TRUE(PwHelpClick("Second"));
  ASSERT_TRUE(PwHelpClick("Contents"));
  EXPECT_EQ(State().WindowTopic, "contents");
}

TEST_F(Help, AnotherRequestShowsTheFileAsItNowReads) {
  std::string file = Write("[topic contents]\nOld title\nold\n");
  ASSERT_EQ(WinHelp(nullptr, file.c_str(), HELP_INDEX, 0), TRUE);
  // Same path, new bytes, and the window still open: a viewer that kept the topics it had read
  // under this name would go on showing the old title.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "[topic contents]\nNew title\nnew\n";
  ASSERT_EQ(WinHelp(nullptr, file.c_str(), HELP_INDEX, 0), TRUE);
  PwHelpViewerState s = State();
  EXPECT_EQ(s.Title, "New title");
  EXPECT_EQ(s.Text, "new");
}

TEST_F(Help, PopupShowsTheCommandsTopicAtThePointer) {
  SetCursorPos(120, 90);
  ASSERT_EQ(WinHelp(nullptr, "penwr.hlp", HELP_CONTEXTPOPUP, 24333), TRUE);
  PwHelpViewerState s = State();
  EXPECT_TRUE(s.PopupOpen);
  EXPECT_FALSE(s.WindowOpen);
  EXPECT_EQ(s.PopupTopic, "24333");
  EXPECT_EQ(s.PopupTitle, "Save");
  EXPECT_NE(s.PopupText.find("Saves the document"), std::string::npos) << s.PopupText;
  EXPECT_EQ(s.PopupRect.left, 120);
  EXPECT_EQ(s.PopupRect.top, 90);

  // A second popup takes the place of the first.
  ASSERT_EQ(WinHelp(nullptr, "penwr.hlp", HELP_CONTEXTPOPUP, 24331), TRUE);
  s = State();
  EXPECT_TRUE(s.PopupOpen);
  EXPECT_EQ(s.PopupTitle, "New");
}

TEST_F(Help, PopupStaysOnTheScreen) {
  int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  // Two pixels from the bottom right corner there is no room to the right or below, so the popup
  // has to move left and up to fit.
  SetCursorPos(cx - 2, cy - 2);
  ASSERT_EQ(WinHelp(nullptr, "penwr.hlp", HELP_CONTEXTPOPUP, 683), TRUE);
  PwHelpViewerState s = State();
  ASSERT_TRUE(s.PopupOpen);
  EXPECT_GE(s.PopupRect.left, 0);
  EXPECT_GE(s.PopupRect.top, 0);
  EXPECT_LE(s.PopupRect.right, cx);
  EXPECT_LE(s.PopupRect.bottom, cy);
  // Without this a popup squeezed into the two pixels that remain would pass the four checks
  // above.
  EXPECT_GT(s.PopupRect.right - s.PopupRect.left, 20);
}

TEST_F(Help, PopupClosesOnAClickAnywhereOrEscape) {
  struct Case {
    const char* What;
    void (*Act)();
    bool StaysOpen;
  } cases[] = {
      {"click inside", [] { PwHelpPopupClick(true); }, false},
      {"click beside", [] { PwHelpPopupClick(false); }, false},
      {"Escape", [] { PwHelpPopupKey(VK_ESCAPE); }, false},
      {"a letter", [] { PwHelpPopupKey('A'); }, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(WinHelp(nullptr, "penwr.hlp", HELP_CONTEXTPOPUP, 24331), TRUE) << c.What;
    ASSERT_TRUE(State().PopupOpen) << c.What;
    c.Act();
    EXPECT_EQ(State().PopupOpen, c.StaysOpen) << c.What;
    // The letter leaves its popup open, so quitting here lets the next case start with none;
    // otherwise an earlier popup could answer for a later one.
    WinHelp(nullptr, nullptr, HELP_QUIT, 0);
  }
}

TEST_F(Help, UnknownContextNumberSaysSoAndAnswersFalse) {
  // The first two numbers have no topic in the file. The third is 24333 once cut to 32 bits, so a
  // viewer that dropped the upper half would show Save and answer TRUE.
  for (uintptr_t n : {uintptr_t(1), uintptr_t(0xFFFFFFFFu), uintptr_t(0x100000000ull + 24333)}) {
    EXPECT_EQ(WinHelp(nullptr, "penwr.hlp", HELP_CONTEXTPOPUP, n), FALSE) << n;
    PwHelpViewerState s = State();
    EXPECT_TRUE(s.PopupOpen) << n;
    EXPECT_EQ(s.PopupTopic, "") << n;
    EXPECT_EQ(s.PopupText, kNoHelp) << n;
    PwHelpPopupKey(VK_ESCAPE);
    EXPECT_FALSE(State().PopupOpen);
  }
}

TEST_F(Help, QuitClosesTheWindowAndThePopup) {
  EXPECT_EQ(WinHelp(nullptr, "penwr.hlp", HELP_QUIT, 0), TRUE);  // nothing open
  ASSERT_EQ(WinHelp(nullptr, "penwr.hlp", HELP_INDEX, 0), TRUE);
  ASSERT_EQ(WinHelp(nullptr, "penwr.hlp", HELP_CONTEXTPOPUP, 3231), TRUE);
  PwHelpViewerState s = State();
  ASSERT_TRUE(s.WindowOpen && s.PopupOpen);
  EXPECT_EQ(WinHelp(nullptr, "penwr.hlp", HELP_QUIT, 0), TRUE);
  s = State();
  EXPECT_FALSE(s.WindowOpen);
  EXPECT_FALSE(s.PopupOpen);
  // Contents again opens a fresh window.
  ASSERT_EQ(WinHelp(nullptr, "penwr.hlp", HELP_INDEX, 0), TRUE);
  EXPECT_TRUE(State().WindowOpen);
  EXPECT_FALSE(PwHelpClick("Back"));

  // Requests right after quitting, before any event is served, stay open.
  ASSERT_EQ(WinHelp(nullptr, "penwr.hlp", HELP_CONTEXTPOPUP, 3231), TRUE);
  // State() is not called between these requests, since it serves events: the quit is still fresh
  // when the new ones come, and a close that it left for later must not take the new window and
  // popup with it.
  WinHelp(nullptr, "penwr.hlp", HELP_QUIT, 0);
  ASSERT_EQ(WinHelp(nullptr, "penwr.hlp", HELP_INDEX, 0), TRUE);
  ASSERT_EQ(WinHelp(nullptr, "penwr.hlp", HELP_CONTEXTPOPUP, 3231), TRUE);
  s = State();
  EXPECT_TRUE(s.WindowOpen);
  EXPECT_TRUE(s.PopupOpen);
}

// The format on odd input: each file is asked for one popup topic (or the
// contents or using topic) and shows what the case expects.
TEST_F(Help, FileFormatOnOddInput) {
  // A row is one file and one request. The number 4294967296 is 2 to the 32nd: kept in 32 bits it
  // would turn into 0, and as the first of two equal keys counts, Big would be shown instead of
  // Zero.
  struct Case {
    const char* What;
    std::string Bytes;
    uint Command;
    uintptr_t Data;
    BOOL Result;
    const char* Title;  // nullptr: the no-help text (popup) or nothing shown (window)
    const char* Text;
  } cases[] = {
      {"duplicate number: the first counts", "[topic 5]\nFirst\none\n[topic 5]\nSecond\ntwo\n",
       HELP_CONTEXTPOPUP, 5, TRUE, "First", "one"},
      {"duplicate name: the first counts", "[topic contents]\nA\n[topic CONTENTS]\nB\n", HELP_INDEX, 0, TRUE, "A", ""},
      {"CR LF line ends", "[topic 7]\r\nTitle\r\nline one\r\nline two\r\n\r\n", HELP_CONTEXTPOPUP, 7, TRUE, "Title",
       "line one\nline two"},
      {"a topic without body", "[topic 8]\nOnly a title\n[topic 9]\nNext\nbody\n", HELP_CONTEXTPOPUP, 8, TRUE,
       "Only a title", ""},
      {"a title at the end of the file", "[topic 8]\nOnly a title", HELP_CONTEXTPOPUP, 8, TRUE, "Only a title", ""},
      {"an empty topic counts as missing", "[topic 10]\n\n   \n[topic 11]\nX\n", HELP_CONTEXTPOPUP, 10, FALSE, nullptr,
       nullptr},
      {"blank lines around title and body", "[topic 3]\n\n  Title  \n\n\n  indented\n\n", HELP_CONTEXTPOPUP, 3, TRUE,
       "Title", "  indented"},
      {"byte-order mark and leading zeros", "\xEF\xBB\xBF[topic 007]\nSeven\n", HELP_CONTEXTPOPUP, 7, TRUE, "Seven",
       ""},
      {"largest context number", "[topic 4294967295]\nMax\n", HELP_CONTEXTPOPUP, 0xFFFFFFFFu, TRUE, "Max", ""},
      {"a number too large is no key", "[topic 4294967296]\nBig\n[topic 0]\nZero\n", HELP_CONTEXTPOPUP, 0, TRUE,
       "Zero", ""},
      {"an invalid key takes its lines with it", "[topic 1]\nOne\n[topic two words]\nStray\n", HELP_CONTEXTPOPUP, 1,
       TRUE, "One", ""},
      {"text before the first topic and comments", "intro\n; note\n[topic 2]\nTwo\n; hidden\nshown\n",
       HELP_CONTEXTPOPUP, 2, TRUE, "Two", "shown"},
      {"header keyword without case, blanks kept", "[ TOPIC   4 ]\nFour\n", HELP_CONTEXTPOPUP, 4, TRUE, "Four", ""},
      {"braces that make no link stay text", "[topic 6]\nSix\n{a|4} {no link} {b|bad key} {x|}\n", HELP_CONTEXTPOPUP,
       6, TRUE, "Six", "a {no link} {b|bad key} {x|}"},
      {"bytes that are not UTF-8", "[topic 12]\nT\xFF\xFE\nok\n", HELP_CONTEXTPOPUP, 12, TRUE, "T\xEF\xBF\xBD\xEF\xBF\xBD",
       "ok"},
      {"UTF-8 text", "[topic 13]\n\xC3\xA9t\xC3\xA9\nna\xC3\xAFve\n", HELP_CONTEXTPOPUP, 13, TRUE, "\xC3\xA9t\xC3\xA9",
       "na\xC3\xAFve"},
      {"no contents topic: the first stands in", "[topic 20]\nFirst\n[topic using]\nUsing\n", HELP_INDEX, 0, TRUE,
       "First", ""},
      {"no using topic", "[topic contents]\nC\n", HELP_HELPONHELP, 0, FALSE, nullptr, nullptr},
      {"using topic by name", "[topic Using]\nHow\nread it\n", HELP_HELPONHELP, 0, TRUE, "How", "read it"},
  };
  for (const Case& c : cases) {
    std::string file = Write(c.Bytes);
    EXPECT_EQ(WinHelp(nullptr, file.c_str(), c.Command, c.Data), c.Result) << c.What;
    PwHelpViewerState s = State();
    if (c.Command == HELP_CONTEXTPOPUP) {
      EXPECT_TRUE(s.PopupOpen) << c.What;
      // Title and Text are null where no topic is expected. They are swapped for a real string
      // before comparing, because a std::string must not be compared with a null pointer.
      EXPECT_EQ(s.PopupTitle, c.Title ? c.Title : "") << c.What;
      EXPECT_EQ(s.PopupText, c.Text ? c.Text : kNoHelp) << c.What;
    } else {
      // The two kinds of request fail differently: a popup opens even without its topic, a window
      // does not open at all.
      EXPECT_EQ(s.WindowOpen, c.Title != nullptr) << c.What;
      if (c.Title) {
        EXPECT_EQ(s.Title, c.Title) << c.What;
        EXPECT_EQ(s.Text, c.Text) << c.What;
      }
    }
    WinHelp(nullptr, nullptr, HELP_QUIT, 0);
  }
}

// ---------------------------------------------------------------- penwr.hlp
// Every command id of the program's command table, and the two status panes.
const uint kCommandIds[] = {
    24331, 24332, 24333, 24334, 24400, 3231, 3232, 24310,              // File
    24321, 1682, 24322, 24323, 24324, 11842, 24326, 24325, 24351, 24352, 24353, 3233,  // Edit
    3234,                                                              // tool bar only
    9072, 9075, 9074, 9073, 9095, 9096, 9087, 9076, 9077, 9078, 9079, 9080, 9081, 9082, 9083, 9084, 683,  // Tools
    2001, 2002, 2009,                                                  // Help
    9070, 9071, 9094, 900, 901,                                        // no menu item
};

TEST_F(Help, EveryCommandHasAPopupTopic) {
  std::string file = SourceHelpFile();
  for (uint id : kCommandIds) {
    EXPECT_EQ(WinHelp(nullptr, file.c_str(), HELP_CONTEXTPOPUP, id), TRUE) << id;
    PwHelpViewerState s = State();
    EXPECT_EQ(s.PopupTopic, std::to_string(id));
    EXPECT_FALSE(s.PopupTitle.empty()) << id;
    EXPECT_FALSE(s.PopupText.empty()) << id;
  }
}

TEST_F(Help, EveryLinkOfTheContentsLeadsToItsTopic) {
  std::ifstream in(SourceHelpFile(), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string text = bytes.str();
  // The contents run up to the next topic header. If there were none, end would be npos, and npos
  // minus start is still more than what is left, so substr would take the rest of the file.
  size_t start = text.find("[topic contents]"), end = text.find("[topic ", start + 1);
  ASSERT_NE(start, std::string::npos);
  std::string contents = text.substr(start, end - start);
  // Group 1 is the label and group 2 the key, neither holding a brace or a bar, so a match cannot
  // run over into the next link. {First|1} gives First and 1.
  std::regex link(R"(\{([^{}|]+)\|([^{}|]+)\})");
  std::set<std::string> targets;
  for (std::sregex_iterator it(contents.begin(), contents.end(), link), stop; it != stop; ++it) {
    std::string label = (*it)[1], key = (*it)[2];
    // The last click moved the window to another topic, so the contents are asked for again before
    // the next label is looked up.
    ASSERT_EQ(WinHelp(nullptr, SourceHelpFile().c_str(), HELP_INDEX, 0), TRUE);
    ASSERT_TRUE(PwHelpClick(label.c_str())) << label;
    PwHelpViewerState s = State();
    EXPECT_EQ(s.WindowTopic, key) << label;
    EXPECT_FALSE(s.Title.empty()) << label;
    targets.insert(key);
  }
  // The contents lists every command that the menu, a key or a button runs.
  for (uint id : kCommandIds)
    if (id != 9070 && id != 9071 && id != 9094) {
      // The three numbers left out have popup topics but need no link in the contents. 900 and 901
      // have no menu item either, yet are still required.
      EXPECT_TRUE(targets.count(std::to_string(id))) << id;
    }
}

}  // namespace
