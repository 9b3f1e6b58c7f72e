// System functions: metrics, colours, version, MulDiv, the command line.

#include "internal/wnd_p.h"

using namespace pwwin;

using namespace pwwin;

// ---------------------------------------------------------------- system
uint32 GetVersion() { return 0x07000004u; }  // 4.0 (DOS 7.0 in the high word)

// Sizes come from the primary screen while there is one; without a screen the answer is 1024 x
// 768, so callers never divide by or lay out for a zero-sized screen. An index not listed gives 0.
int GetSystemMetrics(int index) {
  QScreen* s = QGuiApplication::primaryScreen();
  QSize ss = s ? s->size() : QSize(1024, 768);
  switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: return ss.width();
    case SM_CYSCREEN: case SM_CYFULLSCREEN: return ss.height();
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL:
    case SM_CYVTHUMB: case SM_CXHTHUMB:
      // The width of vertical bars, the height of horizontal ones and the thumb sizes share one
      // number, the same one that lays out the window's own bars.
      return PwScrollBarExtent();
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 20;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    default: return 0;
  }
}

// Seven colours follow the desktop's palette while qApp exists; the others come from the fixed
// table, which also answers for those seven before the application is made.
COLORREF GetSysColor(int index) {
  // The 3-D elements take the desktop's palette once the application exists.
  if (qApp && (index == COLOR_BTNFACE || index == COLOR_BTNSHADOW || index == COLOR_BTNHIGHLIGHT)) {
    const QPalette pal = QGuiApplication::palette();
    const QColor c = pal.color(index == COLOR_BTNFACE ? QPalette::Button
                               : index == COLOR_BTNSHADOW ? QPalette::Dark : QPalette::Light);
    return RGB(c.red(), c.green(), c.blue());
  }
  // So do the window and selection colours.
  if (qApp && (index == COLOR_WINDOW || index == COLOR_WINDOWTEXT || index == COLOR_HIGHLIGHT ||
               index == COLOR_HIGHLIGHTTEXT)) {
    const QPalette pal = QGuiApplication::palette();
    const QColor c = pal.color(index == COLOR_WINDOW       ? QPalette::Base
                               : index == COLOR_WINDOWTEXT ? QPalette::Text
                               : index == COLOR_HIGHLIGHT  ? QPalette::Highlight
                                                           : QPalette::HighlightedText);
    return RGB(c.red(), c.green(), c.blue());
  }
  // The button, window and highlight entries here are reached only without an application object.
  switch (index) {
    case COLOR_SCROLLBAR: return RGB(192, 192, 192);
    case COLOR_BACKGROUND: return RGB(0, 128, 128);
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_MENU: return RGB(192, 192, 192);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
    case COLOR_ACTIVEBORDER: case COLOR_INACTIVEBORDER: return RGB(192, 192, 192);
    case COLOR_APPWORKSPACE: return RGB(128, 128, 128);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(192, 192, 192);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    default: return 0;
  }
}

// Computes a * b / c in 64 bits, rounded to the nearest whole number with halves away from zero.
// MulDiv(-7, 1, 2) takes 7 and 2, gives (7 + 1) / 2 = 4, then puts the sign back: -4.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long p = (long long)a * (long long)b;
  // Half the divisor, added to the magnitude before dividing, turns truncation into rounding.
  long long half = (c > 0 ? c : -c) / 2;
  bool neg = (p < 0) != (c < 0);
  long long ap = p < 0 ? -p : p;
  long long ac = c < 0 ? -(long long)c : c;
  long long q = (ap + half) / ac;
  long long r = neg ? -q : q;
  // A quotient beyond 32 bits gives -1, as a zero divisor does; -1 can also be a real result, as
  // for MulDiv(-1, 1, 1).
  if (r > INT32_MAX || r < INT32_MIN) return -1;
  return (int)r;
}

// ---------------------------------------------------------------- command line
namespace pwwin {
int gArgc = 0;
char** gArgv = nullptr;
}

void PwSetCommandLine(int argc, char** argv) {
  // Keeps the caller's pointers without copying, so argv must outlive every later use. Before this
  // call the count is 0 and the array null.
  gArgc = argc;
  gArgv = argv;
}
int PwGetArgc() { return gArgc; }
char** PwGetArgv() { return gArgv; }
