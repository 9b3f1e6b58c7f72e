// The program's resources as the layer loads them: the main menu with its
// groups, texts, labels and grey items, the accelerator table, the hints.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pane_support.h"
#include "resdata.h"
#include "testseam.h"
#include "window.h"
#include "windows.h"

namespace {

// Reads by position, not by id, so separators count and popups can be read too. The buffer holds
// 127 characters and the NUL.
std::string MenuText(HMENU m, int pos)
{
    char text[128];
    GetMenuString(m, (uint)pos, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Finds an item by id anywhere in the menu: its text and state.
bool FindItem(HMENU m, uint id, std::string& text, uint& state)
{
    // Depth first in menu order, so the first item with the id wins. An entry that opens a popup
    // is searched but never compared by its own id, and text and state stay untouched when nothing
    // is found.
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
        if (HMENU sub = GetSubMenu(m, i)) {
            if (FindItem(sub, id, text, state)) return true;
        } else if (GetMenuItemID(m, i) == id) {
            text = MenuText(m, i);
            state = GetMenuState(m, (uint)i, MF_BYPOSITION);
            return true;
        }
    }
    return false;
}

TEST(Resources, MainMenuHasTheGroupsItemsLabelsAndGreyStates)
{
    panetest::FreshApp();
    HMENU bar = LoadMenu(nullptr, 1000);
    ASSERT_NE(bar, nullptr);
    // Popups and the separators that mark the descriptor's groups.
    std::vector<std::string> top;
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
        top.push_back(GetSubMenu(bar, i) ? MenuText(bar, i) : "|");
    // Separators take up positions of their own: Tools is entry 4 here, which is the index its
    // popup is fetched with below.
    EXPECT_EQ(top, (std::vector<std::string>{"&File", "|", "&Edit", "|", "Tools", "|", "|", "|", "&Help"}));

    struct Item {
        uint id;
        const char* text;
        bool grey;
    };
    // The texts are compared whole, including the \b between label and key name and the blanks
    // that pad some of them.
    const Item items[] = {
        {24331, "&New\bCtrl+N", false},          {24333, "&Save\bCtrl+S", true},
        {24334, "Save &As...", true},            {24400, "Kill File...", false},
        {24310, "E&xit\b       Alt+F4", false},  {24321, "&Undo\bAlt+BkSp", true},
        {11842, "Select All \bCtrl+A", false},   {24326, "Clear &All        \bCtrl+Del", true},
        {24351, "&Find...   \bCtrl+F", true},    {24353, "&Next\b    F3", true},
        {3233, "&Word Wrap\b   Ctrl+W", false},  {9095, "&To Windows (ANSI) Text", false},
        {9096, "To &Dos (ASCII) Text", false},   {9079, "&Circumflex     \bCtrl+Shift+I", false},
        {683, "&Options", false},                {2009, "&About...", false},
    };
    for (const Item& it : items) {
        SCOPED_TRACE(it.id);
        std::string text;
        uint state = 0;
        // Stops the test when the id is missing, since text and state would then hold nothing to
        // compare.
        ASSERT_TRUE(FindItem(bar, it.id, text, state));
        EXPECT_EQ(text, it.text);
        // Only the grey bit is looked at; other state bits may differ without failing.
        EXPECT_EQ((state & MF_GRAYED) != 0, it.grey);
    }
    // The Tools popup in order: Convert between Capitalise and Sort, the
    // separators after Word Count, Sort, Choose Character, Remove Accent.
    HMENU tools = GetSubMenu(bar, 4);
    std::vector<std::string> order;
    for (int i = 0; i < GetMenuItemCount(tools); ++i)
        order.push_back(GetMenuState(tools, (uint)i, MF_BYPOSITION) & MF_SEPARATOR ? "-" : MenuText(tools, i));
    EXPECT_EQ(order, (std::vector<std::string>{"&Word Count", "-", "&Lower Case\bCtrl+L", "&Upper Case\bCtrl+U",
                                               "&Capitalise", "Con&vert", "&Sort", "-", "&Choose Character", "-",
                                               "&Acute\bCtrl+Shift+E", "&Grave\bCtrl+Shift+A",
                                               "&Circumflex     \bCtrl+Shift+I", "&Tilde\bCtrl+Shift+N",
                                               "&Umlaut\bCtrl+Shift+U", "&Ring\bCtrl+Shift+O",
                                               "C&edilla\bCtrl+Shift+C", "&Remove Accent\bCtrl+Shift+R", "-",
                                               "&Options"}));
    // The menu was never attached to a window, so no window destroys it.
    DestroyMenu(bar);
}

TEST(Resources, AcceleratorsGiveTheCommandTablesKeys)
{
    panetest::FreshApp();
    const PwResource* r = PwFindResource(PW_RT_ACCELERATOR, 1000);
    ASSERT_NE(r, nullptr);
    // Pins the size of the whole table, as the cases below try only some of its keys.
    EXPECT_EQ(static_cast<const PwAccelData*>(r->Data)->Count, 29);
    HACCEL keys = LoadAccelerators(nullptr, 1000);
    ASSERT_NE(keys, nullptr);
    // A window that keeps the id of the last command it was sent, which makes the accelerator's
    // effect visible. 0 stands for no command.
    struct Sink : TWindow {
        Sink() : TWindow(nullptr, "keys") {}
        LRESULT EvCommand(uint id, HWND, uint) override
        {
            Last = id;
            return 0;
        }
        uint Last = 0;
    } sink;
    ASSERT_TRUE(sink.Create());
    struct Case {
        uint vk;
        bool ctrl, shift, alt;
        uint id;  // 0: no command
    };
    // Modifiers must match exactly: Delete gives 24322 with Shift, 24326 with Ctrl and nothing
    // alone, and Ctrl+R differs from Ctrl+Shift+R.
    const Case cases[] = {
        {'S', true, false, false, 24333},   {'K', true, false, false, 24400},
        {VK_BACK, false, false, true, 24321}, {VK_DELETE, false, true, false, 24322},
        {VK_INSERT, true, false, false, 24323}, {VK_INSERT, false, true, false, 24324},
        {VK_DELETE, true, false, false, 24326}, {VK_F3, false, false, false, 24353},
        {'E', true, true, false, 9077},     {'R', true, true, false, 9084},
        {'R', true, false, false, 1682},    {'A', true, false, false, 11842},
        {VK_DELETE, false, false, false, 0}, {'S', false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        PwResetKeyboardState();
        BYTE state[256] = {};
        // The high bit of a key's byte marks it as held down.
        if (c.ctrl) state[VK_CONTROL] = 0x80;
        if (c.shift) state[VK_SHIFT] = 0x80;
        if (c.alt) state[VK_MENU] = 0x80;
        SetKeyboardState(state);
        MSG m{};
        // A key pressed with Alt arrives as a system key message, with the Alt flag in the high
        // word of lParam.
        m.message = c.alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        m.wParam = c.vk;
        m.lParam = c.alt ? (LPARAM)(KF_ALTDOWN << 16) : 0;
        // Without this, a case that expects no command would see the id left by the case before
        // it.
        sink.Last = 0;
        // The command is sent, not posted, so Last is already set on return and no message loop is
        // needed.
        TranslateAccelerator(sink.HWindow, keys, &m);
        const uint found = sink.Last;
        EXPECT_EQ(found, c.id);
    }
    // Keeps the last case's modifiers from reaching later tests.
    PwResetKeyboardState();
    DestroyAcceleratorTable(keys);
}

TEST(Resources, HintsAreTheStringsOfTheCommandIds)
{
    panetest::FreshApp();
    char text[128];
    // The result is the length without the NUL.
    EXPECT_EQ(LoadString(nullptr, 24333, text, sizeof text), 18);
    EXPECT_STREQ(text, "Saves the document");
    EXPECT_EQ(LoadString(nullptr, 24400, text, sizeof text), 0);  // Kill File has none
    EXPECT_STREQ(text, "");
    LoadString(nullptr, 3234, text, sizeof text);
    // Checks the string from its first line break on; the hint before it is left open.
    EXPECT_STREQ(std::strchr(text, '\n'), "\nDOS Text");
    // Room for 5 leaves 4 characters and the NUL.
    EXPECT_EQ(LoadString(nullptr, 65535, text, 5), 4);  // cut to the buffer
    EXPECT_STREQ(text, "File");
    // For these ids it is enough that some text exists.
    for (uint group : {2000u, 24320u, 24350u, 65535u}) EXPECT_GT(LoadString(nullptr, group, text, sizeof text), 0);
}

} // namespace
