// The tool box: a gadget window that tiles its gadgets in a grid of
// columns and rows of equal cells, each cell as large as the largest
// gadget. Horizontal tiling fills the grid row by row, vertical tiling
// column by column.
#pragma once

#include "gadgetwi.h"

class TToolBox : public TGadgetWindow {
 public:
  // As a number of rows or columns: as many as the gadgets need.
  static const int AsManyAsNeeded = -1;

  TToolBox(TWindow* parent = nullptr, int numColumns = 2, int numRows = AsManyAsNeeded,
           TTileDirection direction = Horizontal, TModule* module = nullptr);

  int GetNumColumns() const { return NumColumns; }
  int GetNumRows() const { return NumRows; }
  // The grid the gadgets take now: the given counts, an open one computed
  // from the number of gadgets.
  void GetGrid(int& columns, int& rows) const;
  // The size of one cell: the largest width and the largest height wanted.
  TSize GetCellSize() const;

  // The whole grid with the margins (not stretched to the client).
  void GetDesiredSize(TSize& size) override;
  void GetWindowClass(WNDCLASS& wndClass) override;
  const char* GetClassName() override;
  // Keeps the focus: a frame hands it to its tool box, whose keys then reach
  // it (a bar gives it back instead).
  void EvSetFocus(HWND hWndLostFocus);

  DECLARE_RESPONSE_TABLE(TToolBox);

 protected:
  void TileGadgets() override;

  int NumColumns;
  int NumRows;
};
