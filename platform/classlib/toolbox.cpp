// The tool box.
#include "toolbox.h"

#include <algorithm>

// Lays gadgets out in a grid of equal cells. GetGrid and GetCellSize supply the numbers both for
// the wanted size and for the tiling, so the two agree. Both are computed afresh on each call, so
// added or removed gadgets count at the next layout.
DEFINE_RESPONSE_TABLE1(TToolBox, TGadgetWindow)
  EV_WM_SETFOCUS,
END_RESPONSE_TABLE;

TToolBox::TToolBox(TWindow* parent, int numColumns, int numRows, TTileDirection direction, TModule* module)
    : TGadgetWindow(parent, direction, nullptr, module), NumColumns(numColumns), NumRows(numRows) {
  // Neither count given: one column (one row when tiled vertically).
  if (NumColumns < 1 && NumRows < 1) {
    if (direction == Horizontal) NumColumns = 1;
    else NumRows = 1;
  }
}

const char* TToolBox::GetClassName() { return "TToolBox"; }

void TToolBox::EvSetFocus(HWND) { DefaultProcessing(); }

void TToolBox::GetWindowClass(WNDCLASS& wc) {
  TGadgetWindow::GetWindowClass(wc);
  // Double clicks reach the gadgets.
  wc.style |= CS_DBLCLKS;
}

void TToolBox::GetGrid(int& columns, int& rows) const {
  const int n = GadgetCount();
  columns = NumColumns;
  rows = NumRows;
  // Seven gadgets in 2 columns need (7 + 1) / 2 = 4 rows. The constructor leaves at least one
  // count positive, so neither division is by zero. When both counts are given they are kept,
  // whatever the number of gadgets.
  if (rows < 1) rows = std::max(1, (n + columns - 1) / columns);
  else if (columns < 1) columns = std::max(1, (n + rows - 1) / rows);
}

TSize TToolBox::GetCellSize() const {
  TSize cell(0, 0);
  for (TGadget* g = Gadgets; g; g = g->NextGadget()) {
    TSize s;
    g->GetDesiredSize(s);
    cell.cx = std::max(cell.cx, s.cx);
    cell.cy = std::max(cell.cy, s.cy);
  }
  return cell;
}

void TToolBox::GetDesiredSize(TSize& size) {
  int columns, rows;
  GetGrid(columns, rows);
  const TSize cell = GetCellSize();
  size.cx = columns * cell.cx + Margins.Left + Margins.Right;
  size.cy = rows * cell.cy + Margins.Top + Margins.Bottom;
}

void TToolBox::TileGadgets() {
  int columns, rows;
  GetGrid(columns, rows);
  const TSize cell = GetCellSize();
  const TRect inner = GetInnerRect();
  int i = 0;
  for (TGadget* g = Gadgets; g; g = g->NextGadget(), ++i) {
    // With 2 columns, gadget 5 goes to column 1, row 2; tiled vertically with 3 rows, gadget 4
    // goes to column 1, row 1.
    const int col = Direction == Horizontal ? i % columns : i / rows;
    const int row = Direction == Horizontal ? i / columns : i % rows;
    const int x = inner.left + col * cell.cx, y = inner.top + row * cell.cy;
    g->SetBounds(TRect(x, y, x + cell.cx, y + cell.cy));
  }
}
