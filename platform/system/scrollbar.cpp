// Window scroll bars: Qt scroll bars outside the client area that send
// WM_HSCROLL and WM_VSCROLL.

#include "internal/wnd_p.h"

using namespace pwwin;

using namespace pwwin;

// ---------------------------------------------------------------- scroll bars
namespace pwwin {

// The message is sent, not posted, so the window's handler has finished when this returns. It may
// have moved the bar or destroyed the window, so callers look the handle up again before they go
// on.
void SendScroll(PwWnd* w, int bar, uint code, int pos) {
  SendMessage(w->Handle, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, pos), 0);
}

// Copies the stored range and position to the Qt bar; does nothing while the bar is not made. A
// maximum below the minimum gives an empty range: 5 to 3 becomes 5 to 5, and the bar is disabled.
void ApplyBar(PwWnd* w, int bar) {
  QScrollBar* sb = w->Bar[bar];
  if (!sb) return;
  QSignalBlocker block(sb);
  sb->setRange(w->BarMin[bar], std::max(w->BarMin[bar], w->BarMax[bar]));
  // The thumb is a box of fixed size, as the old bars had it: it shows the
  // position only, so a range of 1 does not make it half of the track.
  sb->setPageStep(0);
  sb->setSingleStep(1);
  // During a drag the thumb stays under the pointer; the release handler in MakeBar applies the
  // stored position afterwards.
  if (!sb->isSliderDown()) sb->setValue(w->BarPos[bar]);
  sb->setEnabled(w->BarMax[bar] > w->BarMin[bar]);
}

class PwBarFilter : public QObject {
 public:
  PwBarFilter(HWND h, int bar) : Handle(h), Bar(bar) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Wheel) {
      // The bars are part of the window: the wheel over them is the window's.
      PwWnd* w = Rec(Handle);
      if (w && w->Widget) QCoreApplication::sendEvent(w->Widget, e);
      return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
      PwWnd* w = Rec(Handle);
      QScrollBar* sb = qobject_cast<QScrollBar*>(o);
      // A dragged thumb is still down here, and its release sends SB_ENDSCROLL through
      // sliderReleased; sending it here too would double it.
      if (w && sb && !sb->isSliderDown()) {
        QPointer<QScrollBar> keep(sb);
        // The filter runs before the bar handles the release, so the message waits for the next
        // turn of the event loop. With sb as context, the call is dropped if the bar is gone by
        // then.
        QTimer::singleShot(0, sb, [h = Handle, bar = Bar] {
          if (PwWnd* w2 = Rec(h)) SendScroll(w2, bar, SB_ENDSCROLL, 0);
        });
      }
    }
    return false;
  }
  HWND Handle;
  int Bar;
};

void MakeBar(PwWnd* w, int bar) {
  auto* sb = new PwScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, w->Widget);
  sb->setFocusPolicy(Qt::NoFocus);
  w->Bar[bar] = sb;
  HWND h = w->Handle;
  QObject::connect(sb, &QAbstractSlider::actionTriggered, sb, [h, bar, sb](int action) {
    PwWnd* w2 = Rec(h);
    if (!w2) return;
    uint code;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
      case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
      case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
      default: return;
    }
    int pos = sb->sliderPosition();
    SendScroll(w2, bar, code, code == SB_THUMBTRACK ? pos : 0);
    if (code != SB_THUMBTRACK) {
      // The window decides where the thumb goes. Qt has already moved the slider, say from 10 to
      // 11, but unless the handler stored 11 through SetScrollPos, it returns to 10.
      if (PwWnd* w3 = Rec(h)) sb->setSliderPosition(w3->BarPos[bar]);
    }
  });
  QObject::connect(sb, &QAbstractSlider::sliderReleased, sb, [h, bar, sb] {
    PwWnd* w2 = Rec(h);
    if (!w2) return;
    SendScroll(w2, bar, SB_THUMBPOSITION, sb->sliderPosition());
    if ((w2 = Rec(h))) SendScroll(w2, bar, SB_ENDSCROLL, 0);
    // Positions set during the drag reached only BarPos, so the bar catches up now. If the handler
    // stored nothing, the thumb goes back to where the drag began.
    if ((w2 = Rec(h))) ApplyBar(w2, bar);
  });
  sb->installEventFilter(new PwBarFilter(h, bar));
  ApplyBar(w, bar);
  sb->show();
}

}  // namespace pwwin

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL) {
  PwWnd* w = Rec(hwnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  int old = w->BarPos[bar];
  // With a range of 0 to 10, a position of 15 is stored as 10.
  pos = std::max(w->BarMin[bar], std::min(pos, std::max(w->BarMin[bar], w->BarMax[bar])));
  w->BarPos[bar] = pos;
  ApplyBar(w, bar);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  PwWnd* w = Rec(hwnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  return w->BarPos[bar];
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL) {
  PwWnd* w = Rec(hwnd);
  if (!w) return FALSE;
  auto one = [&](int b) {
    w->BarMin[b] = minPos;
    w->BarMax[b] = maxPos;
    // Shrinking 0 to 100 down to 0 to 50 moves a position of 80 to 50.
    w->BarPos[b] = std::max(minPos, std::min(w->BarPos[b], std::max(minPos, maxPos)));
    ApplyBar(w, b);
  };
  if (bar == SB_BOTH) { one(SB_HORZ); one(SB_VERT); }
  else if (bar == SB_HORZ || bar == SB_VERT) one(bar);
  else return FALSE;
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  PwWnd* w = Rec(hwnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT)) return FALSE;
  if (minPos) *minPos = w->BarMin[bar];
  if (maxPos) *maxPos = w->BarMax[bar];
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->Widget) return FALSE;
  auto one = [&](int b) {
    // A bar is made when first shown and takes the range and position stored before that; hiding
    // one never shown makes nothing.
    if (!w->Bar[b] && show) MakeBar(w, b);
    if (w->Bar[b]) w->Bar[b]->setVisible(show);
  };
  if (bar == SB_BOTH) { one(SB_HORZ); one(SB_VERT); }
  else if (bar == SB_HORZ || bar == SB_VERT) one(bar);
  GeometryChanged(w);
  return TRUE;
}
