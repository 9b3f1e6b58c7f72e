// A bitmap resource whose standard interface colours can be mapped to the
// desktop's (the button glyphs' grey, white, dark grey and black).
#pragma once

#include "dc.h"

class TDib : public TBitmap {
 public:
  enum { MapText = PW_MAP_TEXT, MapFace = PW_MAP_FACE, MapShadow = PW_MAP_SHADOW, MapHighlight = PW_MAP_HIGHLIGHT };
  // An empty TDib (IsGdiObject false) when the resource is missing.
  TDib(HINSTANCE instance, TResId resId) : TBitmap(LoadBitmap(instance, resId), true) {}
  // Maps the colours named by the flags; false without a bitmap.
  bool MapUIColors(uint mapColors) { return Handle && PwMapUIColors((HBITMAP)Handle, mapColors); }
};
