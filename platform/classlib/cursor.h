// TCursor: a cursor resource, owning its handle (placeholder).
#pragma once

#include "windows.h"

class TCursor {
 public:
  TCursor(HINSTANCE instance, TResId id) : Handle(LoadCursor(instance, id)) {}
  operator HCURSOR() const { return Handle; }
  HCURSOR Handle;
};
