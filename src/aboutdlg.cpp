/*
 * Fills the About box's three text controls from the version block of the module that owns the
 * dialog. A value that cannot be read leaves its control with the template's text.
 */
#include "aboutdlg.h"

#include <cstdio>

#include "rcversion.h"

TVelmoAboutDlg::TVelmoAboutDlg(TWindow* parent, TResId resId, TModule* module) : TDialog(parent, resId, module) {}

TVelmoAboutDlg::~TVelmoAboutDlg() = default;

void TVelmoAboutDlg::SetupWindow()
{
    // Created before the base SetupWindow, so that it can attach them to the template's controls.
    auto* version = new TStatic(this, 22001, 255);
    auto* notice = new TStatic(this, 22002, 255);
    auto* special = new TStatic(this, 22003, 255);
    TDialog::SetupWindow();
    TProjectRCVersion reader(GetModule());
    const char* name = nullptr;
    const char* product = nullptr;
    // The name is only tested, not shown.
    if (reader.GetProductName(name) && reader.GetProductVersion(product)) {
        char text[128];
        version->GetText(text, sizeof text);
        char line[128 + 256];
        // The template's text is kept as a prefix: "Version" and "1.13" would give "Version 1.13".
        // Overlong text is cut to fit.
        std::snprintf(line, sizeof line, "%s %s", text, product);
        version->SetText(line);
    }
    const char* value = nullptr;
    if (reader.GetLegalNotice(value)) notice->SetText(value);
    if (reader.GetSpecialBuild(value)) special->SetText(value);
}
