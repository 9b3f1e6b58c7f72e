// Top-level windows are placed by their outer frame, caption included: what
// the layer is given and what it reports, and what the window object keeps
// for the settings. (On the offscreen platform a frame has no decoration;
// the end-to-end tests check it under a real window manager.)
#include "fixture.h"

TEST(Placement, OuterFrameAsAskedAndKeptInAttr)
{
    panetest::FreshApp();
    TFrameWindow frame(nullptr, "Placement");
    frame.Attr.X = 50;
    frame.Attr.Y = 60;
    frame.Attr.W = 400;
    frame.Attr.H = 300;
    ASSERT_TRUE(frame.Create());
    frame.ShowWindow(SW_SHOWNORMAL);
    PwProcessEvents();
    EXPECT_EQ(frame.GetWindowRect(), TRect(50, 60, 450, 360));

    struct Move {
        const char* how;
        int x, y, w, h;
        uint flags;
        TRect want;
    };
    for (Move m : {Move{"MoveWindow", 20, 30, 500, 350, 0, TRect(20, 30, 520, 380)},
                   Move{"SetWindowPos", 70, 80, 300, 200, 0, TRect(70, 80, 370, 280)},
                   Move{"SetWindowPos keeping the size", 10, 15, 0, 0, SWP_NOSIZE, TRect(10, 15, 310, 215)},
                   Move{"SetWindowPos keeping the place", 0, 0, 320, 240, SWP_NOMOVE, TRect(10, 15, 330, 255)}}) {
        SCOPED_TRACE(m.how);
        if (m.how[0] == 'M')
            frame.MoveWindow(m.x, m.y, m.w, m.h, true);
        else
            frame.SetWindowPos(nullptr, m.x, m.y, m.w, m.h, m.flags);
        PwProcessEvents();
        EXPECT_EQ(frame.GetWindowRect(), m.want);
        EXPECT_EQ(TRect(frame.Attr.X, frame.Attr.Y, frame.Attr.X + frame.Attr.W, frame.Attr.Y + frame.Attr.H),
                  m.want);
    }
    frame.Destroy();
}
