// The message bar and the status bar with its mode indicators.
#include "statusba.h"

#include <cstdlib>
#include <cstring>

namespace {

// Indicator ids, after the message area's.
const int IDG_STATUS_CAPS = IDG_MESSAGE + 1;
const int IDG_STATUS_NUM = IDG_MESSAGE + 2;
const int IDG_STATUS_OVR = IDG_MESSAGE + 3;

// One row ties a mode's flag to its gadget, its key and its text. The constructor, the query and
// the update all walk this table, so a new indicator needs a row here.
struct TIndicator {
  TStatusBar::TModeIndicator Mode;
  int Id;
  uint VirtKey;
  const char* Text;
};
// The row order is the order in which the indicators are inserted.
const TIndicator kIndicators[] = {
    {TStatusBar::CapsLock, IDG_STATUS_CAPS, VK_CAPITAL, "CAPS"},
    {TStatusBar::NumLock, IDG_STATUS_NUM, VK_NUMLOCK, "NUM"},
    {TStatusBar::Overtype, IDG_STATUS_OVR, VK_INSERT, "OVR"},
};

// Copies come from strdup, so they are released with free, not delete.
char* Dup(const char* s) { return s ? strdup(s) : nullptr; }

}  // namespace

// ---------------------------------------------------------------- TMessageBar
TMessageBar::TMessageBar(TWindow* parent, TFont* font, TModule* module)
    : TGadgetWindow(parent, Horizontal, font, module), Text(nullptr), HintText(nullptr) {
  Attr.Id = IDW_STATUSBAR;
  Spacing = 2;
  auto* message = new TTextGadget(IDG_MESSAGE, TGadget::None, TTextGadget::Left, 10, "");
  // The message area takes the width the indicators leave.
  message->WideAsPossible = true;
  Insert(*message);
}

TMessageBar::~TMessageBar() {
  free(Text);
  free(HintText);
}

// Gives nullptr when the gadget is gone or is not a text gadget, so callers test the result.
TTextGadget* TMessageBar::MessageGadget() const { return dynamic_cast<TTextGadget*>(GadgetWithId(IDG_MESSAGE)); }

void TMessageBar::SetText(const char* text) {
  // Copied before the old text is freed, so the caller may pass the current text itself.
  char* copy = Dup(text);
  free(Text);
  Text = copy;
  // While a hint shows, the new text is only stored; it appears when the hint ends.
  if (!HintText)
    if (TTextGadget* g = MessageGadget()) g->SetText(Text);
}

void TMessageBar::SetHintText(const char* text) {
  char* copy = Dup(text);
  free(HintText);
  HintText = copy;
  // An empty string is still a hint and blanks the area; only nullptr brings Text back.
  if (TTextGadget* g = MessageGadget()) g->SetText(HintText ? HintText : Text);
}

const char* TMessageBar::GetMessageText() const {
  TTextGadget* g = MessageGadget();
  return g ? g->GetText() : "";
}

// ---------------------------------------------------------------- TStatusBar
TStatusBar::TStatusBar(TWindow* parent, TGadget::TBorderStyle borderStyle, uint modeIndicators, TFont* font,
                       TModule* module)
    : TMessageBar(parent, font, module), ModeIndicators(modeIndicators), GadgetBorder(borderStyle) {
  // The base class made the message gadget without a border, so it is set here.
  if (TTextGadget* g = MessageGadget()) g->SetBorderStyle(borderStyle);
  // Indicators start blank but reserve their text plus one character: 5 for "CAPS".
  for (const TIndicator& ind : kIndicators)
    if (modeIndicators & ind.Mode)
      Insert(*new TTextGadget(ind.Id, borderStyle, TTextGadget::Center, (uint)std::strlen(ind.Text) + 1, ""));
}

const char* TStatusBar::GetClassName() { return "TStatusBar"; }

bool TStatusBar::GetModeIndicator(TModeIndicator indicator) const {
  for (const TIndicator& ind : kIndicators)
    if (ind.Mode == indicator)
      if (auto* g = dynamic_cast<TTextGadget*>(GadgetWithId(ind.Id))) return *g->GetText() != 0;
  return false;
}

void TStatusBar::UpdateModeIndicators() {
  for (const TIndicator& ind : kIndicators)
    if (auto* g = dynamic_cast<TTextGadget*>(GadgetWithId(ind.Id)))
      g->SetText((GetKeyState((int)ind.VirtKey) & 1) ? ind.Text : "");
}

bool TStatusBar::IdleAction(long idleCount) {
  // The keys are read once per idle period, on its first pass.
  if (idleCount == 0) UpdateModeIndicators();
  return TMessageBar::IdleAction(idleCount);
}
