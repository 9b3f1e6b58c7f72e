// TBulkpaneSearch: the response table and find/replace through the modeless
// Find and Replace dialogs: the commands, their enablers, the dialog's
// notification and one search step (find, replace, wrap-around question,
// Replace All).
#include <string>

#include "applicat.h"
#include "bpsearch.h"

DEFINE_RESPONSE_TABLE1(TBulkpaneSearch, TBulkpane)
    EV_COMMAND(CM_EDITFIND, CmEditFind),
    EV_COMMAND_ENABLE(CM_EDITFIND, CeEditFindReplace),
    EV_COMMAND(CM_EDITREPLACE, CmEditReplace),
    EV_COMMAND_ENABLE(CM_EDITREPLACE, CeEditFindReplace),
    EV_COMMAND(CM_EDITFINDNEXT, CmEditFindNext),
    EV_COMMAND_ENABLE(CM_EDITFINDNEXT, CeEditFindNext),
    EV_MESSAGE(0, EvFindMsg), // "commdlg_FindReplace", set by InitFindReplaceMessage
END_RESPONSE_TABLE;

void InitFindReplaceMessage()
{
    static bool done = false;
    if (done) return;
    done = true;
    PwSetResponseMessage(TBulkpaneSearch::__entries, 0, RegisterWindowMessage(FINDMSGSTRING));
}

namespace {
// The question box of the wrap-around: task-modal, no owner window.
int AskWithoutOwner(TWindow* window, const char* text)
{
    TApplication* app = window->GetApplication();
    const char* caption = app && app->GetName() && *app->GetName() ? app->GetName() : "Penwright";
    const uint type = MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL; // 0x2024
    return app ? app->MessageBox(nullptr, text, caption, type) : ::MessageBox(nullptr, text, caption, type);
}
} // namespace

uint32_t TBulkpaneSearch::DoSearch()
{
    // Replace All selects and scrolls to every match: with redrawing off the
    // window is painted once at the end instead of at every step.
    const bool bulk = (SearchData.Flags & FR_REPLACEALL) && HWindow;
    if (bulk) SendMessage(WM_SETREDRAW, FALSE);
    for (;;) {
        const uint32_t flags = SearchData.Flags;
        const bool down = (flags & FR_DOWN) != 0;
        bool wrapped = false;
        // Searching up after a replacement starts where the next match can
        // end no later than the start of the text just inserted, so that a
        // replacement that contains the search text is not found again.
        bool upAfterReplace = false;
        uint32_t insertedAt = 0;
        if ((flags & (FR_REPLACE | FR_REPLACEALL)) && HasSelection) {
            uint32_t caret = TBulkpane::LineColToOffset(CaretLine, CaretCol);
            uint32_t anchor = TBulkpane::LineColToOffset(AnchorLine, AnchorCol);
            insertedAt = caret < anchor ? caret : anchor;
            TBulkpane::InsertText(SearchData.ReplaceWith);
            upAfterReplace = !down && !HasSelection; // nothing is replaced while read-only
        }
        int32_t found;
        if (upAfterReplace) {
            uint32_t n = hstrlen(SearchData.FindWhat);
            found = insertedAt >= n && insertedAt - n <= 0x7FFFFFFFu
                        ? TBulkpane::Search(static_cast<int32_t>(insertedAt - n), SearchData.FindWhat,
                                            (flags & FR_MATCHCASE) != 0, (flags & FR_WHOLEWORD) != 0, true)
                        : -1;
        } else {
            found = TBulkpane::Search(-1, SearchData.FindWhat, (flags & FR_MATCHCASE) != 0,
                                      (flags & FR_WHOLEWORD) != 0, !down);
        }
        if (found < 0) {
            if (flags & (FR_FINDNEXT | FR_REPLACE)) {
                std::string text = std::string("String \"") + SearchData.FindWhat +
                                   "\" not found.  Continue search at " + (down ? "beginning" : "end") +
                                   " of document?";
                if (AskWithoutOwner(this, text.c_str()) == IDYES) {
                    TBulkpane::SetCaretOffset(down ? 0 : 0x0FFFFFFFu);
                    wrapped = true;
                }
            } else if (flags & FR_REPLACEALL) {
                break;
            }
        }
        if (!((flags & FR_REPLACEALL) || wrapped)) break;
    }
    if (bulk) {
        SendMessage(WM_SETREDRAW, TRUE);
        Invalidate(true);
        UpdateCaret(true);
    }
    return SearchData.Flags;
}

void TBulkpaneSearch::CmEditFind()
{
    if (SearchCmd) return;
    SearchCmd = static_cast<int16_t>(CM_EDITFIND);
    delete SearchDialog;
    SearchDialog = new TFindDialog(this, SearchData);
    SearchDialog->Create();
}

void TBulkpaneSearch::CmEditReplace()
{
    if (SearchCmd) return;
    SearchCmd = static_cast<int16_t>(CM_EDITREPLACE);
    delete SearchDialog;
    SearchDialog = new TReplaceDialog(this, SearchData);
    SearchDialog->Create();
}

void TBulkpaneSearch::CeEditFindReplace(TCommandEnabler& ce)
{
    ce.Enable(SearchCmd == 0);
}

void TBulkpaneSearch::CmEditFindNext()
{
    if (SearchDialog) SearchDialog->UpdateData();
    SearchData.Flags = (SearchData.Flags | FR_FINDNEXT) & ~(FR_REPLACE | FR_REPLACEALL);
    DoSearch();
}

void TBulkpaneSearch::CeEditFindNext(TCommandEnabler& ce)
{
    ce.Enable(SearchData.FindWhat && SearchData.FindWhat[0]);
}

LRESULT TBulkpaneSearch::EvFindMsg(WPARAM, LPARAM lParam)
{
    if (lParam) SearchData.Flags = reinterpret_cast<const FINDREPLACE*>(lParam)->Flags;
    if (SearchData.Flags & FR_DIALOGTERM)
        SearchCmd = 0;
    else
        DoSearch();
    return 0;
}
