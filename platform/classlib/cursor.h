// TCursor: a cursor resource as an object that owns its handle.
#pragma once

#include "windows.h"

class TCursor {
 public:
  // The cursor resource of a module (LoadCursor); a cursor the module does
  // not have leaves the object without a handle (operator HCURSOR gives 0,
  // which SetCursor takes as "back to the class cursors").
  TCursor(HINSTANCE instance, TResId resId);
  // Takes over a handle, destroying it with the object when autoDelete.
  TCursor(HCURSOR handle, bool autoDelete);
  ~TCursor();
  TCursor(const TCursor&) = delete;
  TCursor& operator=(const TCursor&) = delete;

  operator HCURSOR() const { return Handle; }
  HCURSOR GetHandle() const { return Handle; }
  bool IsValid() const { return Handle != nullptr; }

 private:
  HCURSOR Handle;
  bool ShouldDelete;
};
