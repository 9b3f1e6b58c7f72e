// Starts the Caps Lock and Num Lock toggles from the X server's keyboard
// indicators, so the key-state table matches the keyboard from the first
// message on. Without an X display (offscreen, Wayland) the toggles start off.
#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include "windows.h"

namespace {

bool IndicatorOn(Display* display, const char* name)
{
    Atom atom = XInternAtom(display, name, True);
    if (atom == None) return false;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
    return on;
}

} // namespace

void PwInitToggleKeysFromServer()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return;
    BYTE keys[256];
    GetKeyboardState(keys);
    const struct { int vk; const char* name; } toggles[] = {
        {VK_CAPITAL, "Caps Lock"},
        {VK_NUMLOCK, "Num Lock"},
    };
    for (const auto& t : toggles) {
        if (IndicatorOn(display, t.name)) keys[t.vk] |= 0x01;
        else keys[t.vk] &= (BYTE)~0x01;
    }
    SetKeyboardState(keys);
}
