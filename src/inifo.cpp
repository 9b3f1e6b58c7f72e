// Loading and saving the settings record: the settings file PENWR.INI in the
// Windows directory, one profile object per section.
#include "inifo.h"

#include <cstring>
#include <string>
#include <string_view>

#include "applicat.h"
#include "bpsearch.h"
#include "profile.h"

const char BuiltInFilters[] =
    "Text files (*.txt)|*.txt|Batch files (*.bat)|*.bat|Initialisation files (*.ini)|*.ini;*.inf|"
    "Source code|*.cpp;*.c;*.h;*.rh;*.bas;*.rc;*.pas|All files (*.*)|*.*|";

bool FrameMaximized = false;
char FilterList[FILTER_LIST_SIZE];

namespace {

const char kFileName[] = "/PENWR.INI";
// What loading sets every style's mask to: face and size, margins, tab size
// and line spacing, never the colours, which the file does not keep.
constexpr uint16_t kStyleMask = TS_FONT | TS_MARGINS | TS_TABSIZE | TS_SPACING;

// The settings file's name; empty (and false) when the Windows directory is
// unknown or too long for the name to fit, so that nothing is read or
// written under a shortened name.
bool SettingsFileName(char (&name)[BP_MAX_PATH])
{
    uint n = GetWindowsDirectory(name, BP_MAX_PATH);
    if (n == 0 || n + sizeof kFileName > BP_MAX_PATH) {
        name[0] = '\0';
        return false;
    }
    std::memcpy(name + n, kFileName, sizeof kFileName);
    return true;
}

// The application's main window. App is the program's one application
// object, which the platform hands out.
TFrameWindow* MainWindow()
{
    TApplication* app = GetApplicationObject();
    return app ? app->GetMainWindow() : nullptr;
}

// Appends each whole description and pattern pair of `list` (elements ended
// by '|'; a last element without one counts when `complete`) that still fits
// into `out` within `room` characters, in order.
void AppendPairs(std::string& out, std::string_view list, bool complete, std::size_t room)
{
    std::string_view description;
    bool haveDescription = false;
    while (!list.empty()) {
        std::size_t bar = list.find('|');
        if (bar == std::string_view::npos && !complete) break; // cut short by the read
        std::string_view element = list.substr(0, bar);
        list.remove_prefix(bar == std::string_view::npos ? list.size() : bar + 1);
        if (!haveDescription) {
            description = element;
            haveDescription = true;
            continue;
        }
        haveDescription = false;
        if (out.size() + description.size() + element.size() + 2 <= room)
            out.append(description).append("|").append(element).append("|");
    }
    // a description without patterns is left out
}

// FilterList: the user's pairs, then the built-in ones, each whole pair that
// the buffer still holds.
void BuildFilterList(const TProfile& general)
{
    char masks[FILTER_LIST_SIZE + 1];
    general.GetString("FilterMasks", masks, sizeof masks, "");
    const bool complete = std::strlen(masks) < FILTER_LIST_SIZE; // at most 511 characters are taken
    std::string list;
    const std::size_t room = FILTER_LIST_SIZE - 1;
    AppendPairs(list, masks, complete, room);
    AppendPairs(list, BuiltInFilters, true, room);
    std::memcpy(FilterList, list.c_str(), list.size() + 1);
}

void LoadStyle(TTextStyle& style, const char* section, const char* file, const char* face, int fontSize,
               int lineSpacing)
{
    TProfile profile(section, file);
    style.Mask = kStyleMask;
    style.LeftMargin = profile.GetInt("Margin", 10);
    style.TopMargin = profile.GetInt("Margin", 10);
    style.TabSize = static_cast<int16_t>(profile.GetInt("TabSize", 4));
    profile.GetString("FaceName", style.FaceName, sizeof style.FaceName, face);
    style.FontSize = profile.GetInt("FontSize", fontSize);
    style.LineSpacing = profile.GetInt("LineSpacing", lineSpacing);
}

// The file keeps one margin per style, the left one.
void SaveStyle(const TTextStyle& style, const char* section, const char* file)
{
    TProfile profile(section, file);
    profile.WriteInt("Margin", style.LeftMargin);
    profile.WriteInt("TabSize", style.TabSize);
    profile.WriteString("FaceName", style.FaceName);
    profile.WriteInt("FontSize", style.FontSize);
    profile.WriteInt("LineSpacing", style.LineSpacing);
}

} // namespace

// Integers read as 16-bit values widened with their sign; values are taken
// as the file holds them, without range checks.
void TIniInfo::Load()
{
    char file[BP_MAX_PATH];
    SettingsFileName(file); // without a name every value is its default

    TProfile position("Position", file);
    const int x = position.GetInt("x", 50);
    const int y = position.GetInt("y", 50);
    const int b = position.GetInt("b", 350);
    const int r = position.GetInt("r", 450);
    const int ismax = position.GetInt("ismax", 0);
    if (TFrameWindow* frame = MainWindow()) frame->SetWindowPos(HWND_TOP, x, y, r - x, b - y, 0);
    if (ismax != 0) FrameMaximized = true;

    TProfile general("General", file);
    Wrap = general.GetInt("Wrap", 0) != 0;
    Dos = general.GetInt("Dos", 0) != 0;
    Installed = general.GetInt("Installed", 0) != 0;
    AutoIndent = general.GetInt("AutoIndent", 0) != 0;
    UndoLimit = general.GetInt("UndoLimit", 500);
    FilterIndex = static_cast<int16_t>(general.GetInt("FilterIndex", 1));
    BuildFilterList(general);

    LoadStyle(WinText, "WinText", file, "Courier New", 10, 4);
    LoadStyle(DosText, "DosText", file, "Terminal", 12, 0);
}

// Integers written as the signed decimal text of their low 16 bits. The
// frame's Attr is its last normal placement, also while it is maximized or
// minimized.
void TIniInfo::Save()
{
    char file[BP_MAX_PATH];
    if (!SettingsFileName(file)) return;

    if (TFrameWindow* frame = MainWindow()) {
        TProfile position("Position", file);
        const TWindowAttr& a = frame->Attr;
        position.WriteInt("x", a.X);
        position.WriteInt("y", a.Y);
        position.WriteInt("r", a.X + a.W);
        position.WriteInt("b", a.Y + a.H);
        position.WriteInt("ismax", FrameMaximized ? 1 : 0);
    }

    TProfile general("General", file);
    general.WriteInt("Wrap", Wrap);
    general.WriteInt("Dos", Dos);
    general.WriteInt("Installed", Installed);
    general.WriteInt("AutoIndent", AutoIndent);
    general.WriteInt("UndoLimit", UndoLimit);
    general.WriteInt("FilterIndex", FilterIndex);

    SaveStyle(WinText, "WinText", file);
    SaveStyle(DosText, "DosText", file);
}
