#include "cursor.h"

TCursor::TCursor(HINSTANCE instance, TResId resId)
    : Handle(LoadCursor(instance, resId)), ShouldDelete(Handle != nullptr) {}

TCursor::TCursor(HCURSOR handle, bool autoDelete) : Handle(handle), ShouldDelete(autoDelete && handle) {}

// A cursor still shown stays on screen (the layer keeps its own copy) until
// the next SetCursor.
TCursor::~TCursor() {
  if (ShouldDelete) DestroyCursor(Handle);
}
