// The message bar and the status bar: a bar at the bottom of a decorated
// frame whose message area shows texts and command hints, and, in the status
// bar, indicators that follow the Caps Lock, Num Lock and overtype toggles.
#pragma once

#include "gadgetwi.h"

// The message area's gadget id.
const int IDG_MESSAGE = 0xFFF2;

class TMessageBar : public TGadgetWindow {
 public:
  TMessageBar(TWindow* parent = nullptr, TFont* font = nullptr, TModule* module = nullptr);
  ~TMessageBar() override;

  // The message area's text, shown while no hint is.
  virtual void SetText(const char* text);
  // A hint in the message area instead of its text; nullptr brings the text
  // back.
  virtual void SetHintText(const char* text);
  const char* GetHintText() const { return HintText; }
  // The text the message area shows.
  const char* GetMessageText() const;

 protected:
  TTextGadget* MessageGadget() const;
  char* Text;
  char* HintText;
};

class TStatusBar : public TMessageBar {
 public:
  // Mode indicators, in the order they appear after the message area.
  enum TModeIndicator { CapsLock = 0x02, NumLock = 0x04, Overtype = 0x10 };

  // borderStyle: the gadgets' border (the message area's and indicators').
  TStatusBar(TWindow* parent = nullptr, TGadget::TBorderStyle borderStyle = TGadget::Recessed,
             uint modeIndicators = 0, TFont* font = nullptr, TModule* module = nullptr);

  // Whether an indicator is shown (its key's toggle is on).
  bool GetModeIndicator(TModeIndicator indicator) const;
  // Reads the toggles and updates the indicators.
  void UpdateModeIndicators();
  bool IdleAction(long idleCount) override;
  const char* GetClassName() override;

 protected:
  uint ModeIndicators;
  TGadget::TBorderStyle GadgetBorder;
};
