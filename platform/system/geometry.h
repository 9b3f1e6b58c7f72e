// Geometry records of the window system: points, sizes and rectangles, in the
// plain record form (POINT, SIZE, RECT) and the class library's classes
// (TPoint, TSize, TRect) that derive from them.
#pragma once

// Integer geometry in two layers: the plain records hold the fields, and the derived classes add
// constructors, arithmetic and comparison but no data of their own. Converting constructors let a
// plain record go wherever the class is expected. Rectangles are half-open: the right and bottom
// edges lie just outside, so a width is right minus left with no extra one. Edges are stored as
// given, and only Normalize puts swapped ones in order.
struct POINT {
  int x;
  int y;
};

struct SIZE {
  int cx;
  int cy;
};

struct RECT {
  int left;
  int top;
  int right;
  int bottom;
};

class TPoint : public POINT {
 public:
  TPoint() { x = y = 0; }
  TPoint(int px, int py) { x = px; y = py; }
  TPoint(const POINT& p) { x = p.x; y = p.y; }
  TPoint operator+(const TPoint& o) const { return TPoint(x + o.x, y + o.y); }
  TPoint operator-(const TPoint& o) const { return TPoint(x - o.x, y - o.y); }
  TPoint& operator+=(const TPoint& o) { x += o.x; y += o.y; return *this; }
  TPoint& operator-=(const TPoint& o) { x -= o.x; y -= o.y; return *this; }
  TPoint& Offset(int dx, int dy) { x += dx; y += dy; return *this; }
  bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const TPoint& o) const { return !(*this == o); }
};

class TSize : public SIZE {
 public:
  TSize() { cx = cy = 0; }
  TSize(int w, int h) { cx = w; cy = h; }
  TSize(const SIZE& s) { cx = s.cx; cy = s.cy; }
  bool operator==(const TSize& o) const { return cx == o.cx && cy == o.cy; }
  bool operator!=(const TSize& o) const { return !(*this == o); }
};

class TRect : public RECT {
 public:
  TRect() { left = top = right = bottom = 0; }
  TRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  TRect(const RECT& r) { left = r.left; top = r.top; right = r.right; bottom = r.bottom; }
  // Origin (10, 20) with extent 30 by 40 gives right 40 and bottom 60, the first column and row
  // outside.
  TRect(const TPoint& origin, const TSize& extent) {
    left = origin.x; top = origin.y; right = origin.x + extent.cx; bottom = origin.y + extent.cy;
  }
  TRect(const TPoint& topLeft, const TPoint& bottomRight) {
    left = topLeft.x; top = topLeft.y; right = bottomRight.x; bottom = bottomRight.y;
  }

  // Negative while left and right are swapped.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  TSize Size() const { return TSize(Width(), Height()); }
  TPoint TopLeft() const { return TPoint(left, top); }
  TPoint BottomRight() const { return TPoint(right, bottom); }
  // Swapped edges count as empty too. (5, 5, 5, 9) is empty but not null.
  bool IsEmpty() const { return left >= right || top >= bottom; }
  bool IsNull() const { return !left && !top && !right && !bottom; }
  bool Contains(const TPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  // Strict comparisons: sharing only an edge does not count, so (0, 0, 10, 10) and (10, 0, 20, 10)
  // give false.
  bool Touches(const TRect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  void Set(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  void SetNull() { left = top = right = bottom = 0; }
  TRect& Offset(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; return *this; }
  TRect OffsetBy(int dx, int dy) const { TRect r(*this); r.Offset(dx, dy); return r; }
  // Both sides move, so the width changes by twice dx. Negative amounts shrink and can cross the
  // edges: 0..4 with dx -3 becomes 3..1.
  TRect& Inflate(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; return *this; }
  TRect InflatedBy(int dx, int dy) const { TRect r(*this); r.Inflate(dx, dy); return r; }
  TRect& Normalize() {
    if (left > right) { int t = left; left = right; right = t; }
    if (top > bottom) { int t = top; top = bottom; bottom = t; }
    return *this;
  }
  // Intersection; empty rectangles give a null rectangle.
  TRect operator&(const TRect& o) const {
    TRect r(left > o.left ? left : o.left, top > o.top ? top : o.top,
            right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom);
    // Disjoint operands leave crossed edges here; zeroing them makes all empty results compare
    // equal.
    if (r.IsEmpty()) r.SetNull();
    return r;
  }
  // Bounding union; an empty operand is ignored.
  TRect operator|(const TRect& o) const {
    // Otherwise a null rectangle would stretch the union to (0, 0). With both empty, o comes back
    // unchanged, not zeroed.
    if (IsEmpty()) return o;
    if (o.IsEmpty()) return *this;
    return TRect(left < o.left ? left : o.left, top < o.top ? top : o.top,
                 right > o.right ? right : o.right, bottom > o.bottom ? bottom : o.bottom);
  }
  // Compares edges, not areas: two empty rectangles at different places are unequal.
  bool operator==(const TRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const TRect& o) const { return !(*this == o); }
};
