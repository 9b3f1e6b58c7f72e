/*
 * Builds a decorated frame around a client window for the gadget tests, with a control bar on top
 * and a status bar below, and takes it down again. SetUp installs the test resources and strings
 * before it creates any window, then shows the frame and gives the client the focus. TearDown
 * deletes the frame before it removes those overrides.
 */
#include "fixture.h"

namespace gadgettest {

// The commands differ on purpose: kCmdNoGrey has a handler but no enabler, kPane has an enabler
// only, and kCmdNoRoute isn't listed at all.
DEFINE_RESPONSE_TABLE1(TClient, TWindow)
  EV_COMMAND(kCmdA, CmA),
  EV_COMMAND(kCmdToggle, CmToggle),
  EV_COMMAND(kCmdNoGrey, CmNoGrey),
  EV_COMMAND_ENABLE(kCmdA, CeA),
  EV_COMMAND_ENABLE(kCmdToggle, CeToggle),
  EV_COMMAND_ENABLE(kPane, CePane),
END_RESPONSE_TABLE;

void GadgetTest::SetUp()
{
    PwTestApp();
    PwResetKeyboardState();
    PwSetResourceOverride(kTestResources);
    Strings() = {
        {kCmdA, "Does the first thing"},
        {kCmdToggle, "Turns it on or off\nToggle"},
        {500, "A menu item\nwith a second line"},
    };
    PwSetStringLoader(TestStringLoader);

    Client = new TClient();
    Frame = new TDecoratedFrame(nullptr, "Gadgets", Client, true);
    Bar = new TFancyControlBar(Frame, TGadgetWindow::Horizontal, new TGadgetWindowFont(10, false, false));
    Bar->SetHintMode(TGadgetWindow::EnterHints);
    Bar->Insert(*new TIEButtonGadget(kCmdA, kCmdA));
    Bar->Insert(*new TIEButtonGadget(kCmdToggle, kCmdToggle, TButtonGadget::NonExclusive));
    Bar->Insert(*(Separator = new TSeparatorBar(10)));
    Bar->Insert(*new TIEButtonGadget(kCmdNoGrey, kCmdNoGrey));
    Bar->Insert(*new TIEButtonGadget(kCmdNoRoute, kCmdNoRoute));
    Spacer = new TTextGadget(0, TGadget::None, TTextGadget::Left, 1, nullptr);
    Spacer->WideAsPossible = true;
    Bar->Insert(*Spacer);
    Bar->Insert(*(Logo = new TBitmapGadget(kLogo, kLogo, TGadget::None, 1, 0)));
    Status = new TStatusBar(Frame, TGadget::Recessed,
                            TStatusBar::CapsLock | TStatusBar::NumLock | TStatusBar::Overtype);
    Status->Insert(*(Pane = new TNTextGadget(kPane, TGadget::Recessed, TTextGadget::Left, 10, nullptr)),
                   TGadgetWindow::Before);
    ASSERT_TRUE(Frame->Insert(*Bar, TDecoratedFrame::Top));
    ASSERT_TRUE(Frame->Insert(*Status, TDecoratedFrame::Bottom));
    Frame->Attr.X = Frame->Attr.Y = 0;
    Frame->Attr.W = 600;
    Frame->Attr.H = 300;
    ASSERT_TRUE(Frame->Create());
    Frame->ShowWindow(SW_SHOWNORMAL);
    PwTestApp().SetMainWindow(Frame);
    Client->SetFocus();
    PwProcessEvents();
}

void GadgetTest::TearDown()
{
    // The application must let go of the frame before it is deleted, or it would keep a dangling
    // pointer. The check leaves alone a main window that a test has set itself.
    if (PwTestApp().GetMainWindow() == Frame)
        PwTestApp().SetMainWindow(nullptr);
    delete Frame;
    PwProcessEvents();
    PwSetStringLoader(nullptr);
    PwSetResourceOverride(nullptr);
    PwResetKeyboardState();
}

} // namespace gadgettest
