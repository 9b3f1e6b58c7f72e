// Gadgets: the small window-less parts that a gadget window tiles and
// paints (TGadget, TSeparatorGadget, TTextGadget, TBitmapGadget,
// TButtonGadget) and the command enablers of buttons and text gadgets.
//
// A gadget paints and takes mouse points in its own coordinates: (0, 0) is
// its top left corner, its width and height those of its bounds.
#pragma once

#include <memory>

#include "dc.h"
#include "window.h"

class TGadgetWindow;

class TGadget {
 public:
  enum TBorderStyle {
    None,         // no border
    Plain,        // a one-pixel frame
    Raised,       // one pixel, light at the top and left
    Recessed,     // one pixel, light at the bottom and right
    Embossed,     // a raised ridge of two pixels
    Grooved,      // an etched groove of two pixels
    ButtonUp,     // a raised button of two pixels
    ButtonDn,     // a pressed button of two pixels
  };
  struct TBorders {
    int Left, Right, Top, Bottom;
  };
  struct TMargins {
    int Left, Right, Top, Bottom;
  };

  explicit TGadget(int id = 0, TBorderStyle borderStyle = None);
  virtual ~TGadget();
  TGadget(const TGadget&) = delete;
  TGadget& operator=(const TGadget&) = delete;

  int GetId() const { return Id; }
  TGadgetWindow* GetGadgetWindow() const { return Window; }
  TGadget* NextGadget() const { return Next; }

  // Border style: sets the border widths of the style too.
  void SetBorderStyle(TBorderStyle style);
  TBorderStyle GetBorderStyle() const { return BorderStyle; }
  void SetBorders(const TBorders& borders);
  const TBorders& GetBorders() const { return Borders; }
  void SetMargins(const TMargins& margins);
  const TMargins& GetMargins() const { return Margins; }

  // Bounds in the gadget window's client coordinates.
  const TRect& GetBounds() const { return Bounds; }
  virtual void SetBounds(const TRect& rect);
  // The size the gadget asks its window for.
  virtual void GetDesiredSize(TSize& size);
  // The rectangle inside the borders and margins, in gadget coordinates.
  virtual void GetInnerRect(TRect& rect);

  virtual void SetEnabled(bool enabled);
  bool GetEnabled() const { return Enabled; }

  // Takes the part of the gadget window's width left over by the other
  // gadgets (shared with the other wide gadgets).
  bool WideAsPossible;

  // Idle processing: asks the command route for the gadget's state.
  virtual void CommandEnable();
  virtual void SysColorChange();

  virtual void Paint(TDC& dc);
  virtual void PaintBorder(TDC& dc);
  // Invalidates the gadget's bounds in its window.
  void Invalidate(bool erase = true);
  void InvalidateRect(const TRect& rect, bool erase = true);  // gadget coordinates
  void Update();  // repaints what is invalid now

  // Mouse, in gadget coordinates. Enter and leave come when the pointer
  // moves onto and off the gadget; the others while the gadget is under the
  // pointer or holds the window's capture.
  virtual void MouseEnter(uint modKeys, const TPoint& point);
  virtual void MouseMove(uint modKeys, const TPoint& point);
  virtual void MouseLeave(uint modKeys, const TPoint& point);
  virtual void LButtonDown(uint modKeys, const TPoint& point);
  virtual void LButtonUp(uint modKeys, const TPoint& point);
  virtual void LButtonDblClk(uint modKeys, const TPoint& point);
  virtual bool PtIn(const TPoint& point);  // gadget coordinates

  // Told when the gadget joins or leaves a window.
  virtual void Inserted();
  virtual void Removed();

 protected:
  int Width() const { return Bounds.Width(); }
  int Height() const { return Bounds.Height(); }
  int BorderWidth(TBorderStyle style) const;

  TRect Bounds;
  TBorderStyle BorderStyle;
  TBorders Borders;
  TMargins Margins;
  bool Enabled;
  int Id;
  TGadgetWindow* Window;
  TGadget* Next;

  friend class TGadgetWindow;
};

// Empty space between gadgets: size pixels wide in a horizontal window (high
// in a vertical one). Disabled, never takes the mouse.
class TSeparatorGadget : public TGadget {
 public:
  explicit TSeparatorGadget(int size = 6);
  void GetDesiredSize(TSize& size) override;

 protected:
  int Size;
};

// A line of text in the gadget window's font (or its own), numChars average
// characters wide.
class TTextGadget : public TGadget {
 public:
  enum TAlign { Left, Center, Right };
  TTextGadget(int id = 0, TBorderStyle borderStyle = Recessed, TAlign align = Left, uint numChars = 10,
              const char* text = nullptr, TFont* font = nullptr);  // font: owned
  ~TTextGadget() override;

  const char* GetText() const { return Text ? Text : ""; }
  // Repaints the gadget when the text changes.
  void SetText(const char* text);
  TAlign GetAlign() const { return Align; }
  uint GetNumChars() const { return NumChars; }

  void GetDesiredSize(TSize& size) override;
  void Paint(TDC& dc) override;

 protected:
  // Its own font, else its window's (nullptr outside a window).
  const TFont* GetFont() const;
  char* Text;
  TAlign Align;
  uint NumChars;
  TFont* Font;
};

// One image of a bitmap resource that holds numImages images side by side.
class TBitmapGadget : public TGadget {
 public:
  TBitmapGadget(TResId imageResId, int id, TBorderStyle borderStyle, int numImages = 1, int startImage = 0,
                bool sharedCels = false);
  ~TBitmapGadget() override;
  int SelectImage(int imageNum, bool immediate = true);  // returns the old one
  int GetImage() const { return CurrentImage; }

  void GetDesiredSize(TSize& size) override;
  void Paint(TDC& dc) override;
  void Inserted() override;

 protected:
  TResId ResId;
  int NumImages;
  int CurrentImage;
  std::unique_ptr<TBitmap> Bitmap;
};

// A button showing a glyph (a bitmap resource). Command buttons post their
// command when clicked; non-exclusive ones toggle between up and down first.
// The command route enables them and sets their state at idle time.
class TButtonGadget : public TGadget {
 public:
  enum TType { Command, NonExclusive };
  enum TState { Up, Down, Indeterminate };

  TButtonGadget(TResId glyphResIdOrIndex, int id, TType type = Command, bool enabled = false,
                TState state = Up, bool sharedGlyph = false);
  ~TButtonGadget() override;

  TType GetButtonType() const { return Type; }
  TState GetButtonState() const { return State; }
  void SetButtonState(TState state);  // repaints on change
  bool IsPressed() const { return Pressed; }

  void GetDesiredSize(TSize& size) override;
  void SetEnabled(bool enabled) override;
  void CommandEnable() override;
  void SysColorChange() override;
  void Paint(TDC& dc) override;
  void MouseEnter(uint modKeys, const TPoint& point) override;
  void MouseLeave(uint modKeys, const TPoint& point) override;
  void MouseMove(uint modKeys, const TPoint& point) override;
  void LButtonDown(uint modKeys, const TPoint& point) override;
  void LButtonUp(uint modKeys, const TPoint& point) override;
  void Inserted() override;

  // The glyph, loaded from the gadget window's module (nullptr when the
  // resource is missing).
  TBitmap* GetGlyph();

 protected:
  // How a face shows its glyph.
  enum TFaceLook {
    FaceNormal,         // the glyph as it is
    FaceDisabled,       // the glyph's shape embossed in highlight and shadow
    FaceIndeterminate,  // the embossed shape on a dithered face
    FaceDown,           // the glyph on a dithered face, one pixel down and right
  };
  // Fills the area inside the border with the face and draws the glyph
  // centred in the inner rectangle, one pixel down and right when shifted.
  void PaintFace(TDC& dc, TBitmap* glyph, TFaceLook look, bool shifted);
  // Pressing and releasing: a click posts the command.
  virtual void BeginPressed(const TPoint& point);
  virtual void CancelPressed(const TPoint& point);
  virtual void Activate(const TPoint& point);

  TResId ResId;
  TType Type;
  TState State;
  bool Pressed;     // the left button went down on it and the pointer is on it
  bool Tracking;    // the left button is held after going down on it
  bool SharedGlyph;
  std::unique_ptr<TBitmap> Glyph;
  bool GlyphLoaded;
};

// The enablers a button and a text gadget hand to the command route.
class TButtonGadgetEnabler : public TCommandEnabler {
 public:
  TButtonGadgetEnabler(HWND receiver, TButtonGadget* gadget)
      : TCommandEnabler(gadget->GetId(), receiver), Gadget(gadget) {}
  void Enable(bool enable = true) override;
  void SetText(const char*) override {}
  void SetCheck(int state) override;

 protected:
  TButtonGadget* Gadget;
};
