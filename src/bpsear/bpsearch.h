// TBulkpaneSearch: the edit window with find/replace through the platform's
// modeless Find and Replace dialogs, and with document files: asking to save
// changes, new, open (by name or through the Open dialog), the responsive
// load, safe saving, and copying the text into a caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "bulkpane.h"
#include "commdlg.h"

// Command ids of the search commands (those of the main menu).
enum : uint32_t {
    CM_EDITFIND = 24351,
    CM_EDITREPLACE = 24352,
    CM_EDITFINDNEXT = 24353,
};

// Size of every file-name buffer: the platform's maximum path (PATH_MAX),
// the terminating NUL included. Longer names are refused.
constexpr int BP_MAX_PATH = 4096;

// Size of the find and replace text buffers (80 characters and the NUL).
constexpr int BP_SEARCH_BUFFER = 81;

class TBulkpaneSearch : public TBulkpane {
public:
    TBulkpaneSearch(TWindow* parent = nullptr, const char* title = nullptr, TModule* module = nullptr);
    ~TBulkpaneSearch() override;

    // ---- replaced -----------------------------------------------------------
    bool CanClose() override;
    void Clear() override;

    // ---- virtual operations added, in this order -------------------------
    virtual void New();
    virtual void Open(const char* name = nullptr);
    virtual void Save(const char* name = nullptr);
    virtual void Read(std::istream& in);
    virtual void Write(std::ostream& out);
    virtual void WriteToBuffer(char* buffer, int32_t size);

    // ---- text into a caller's buffer ------------------------------------
    void GetText(uint16_t size, char* buffer);
    int16_t GetTextLength();

    // ---- find and replace -------------------------------------------------
    uint32_t DoSearch();
    void CmEditFind();
    void CmEditReplace();
    void CeEditFindReplace(TCommandEnabler& ce);
    void CmEditFindNext();
    void CeEditFindNext(TCommandEnabler& ce);
    LRESULT EvFindMsg(WPARAM wParam, LPARAM lParam);

    // ---- fields, in this order ----------------------------------------------
    char InitialDir[BP_MAX_PATH] = {};
    char CustomFilter[256] = {};
    TOpenSaveDialog::TData FileData;
    bool Opening = false;
    TFindReplaceDialog::TData SearchData;
    TFindReplaceDialog* SearchDialog = nullptr;
    int16_t SearchCmd = 0;

protected:
    // Lines the load reserves room for: Open's estimate (file length / 10),
    // 0 for a Read called by others.
    uint32_t ExpectedLines = 0;

    // "Still opening the current file!"
    void RefuseWhileOpening();
    // Shows a message box owned by the window, captioned "Penwright".
    int Box(const char* text, uint type);
    // The name fits a file-name buffer; otherwise tells the user and gives false.
    bool NameFits(const char* name);
    // The steps of a load between the pump points.
    void LoadLines(std::istream& in);
    void LoadWrapped(std::istream& in);
    // A pump point after `stored` lines.
    void PumpPoint(uint32_t stored);
    // Stores the n characters at p as one line: the first replaces the empty
    // document's single line; refuses to grow the document past the most
    // characters that 32-bit offsets can address.
    void StoreLine(const char* p, std::size_t n, uint32_t& stored);
    // Writes the document to `path` without losing the old file's content
    // or anything else of it; on failure `why` gets the reason and what
    // became of the file.
    bool SaveSafely(const char* path, std::string& why);
    // Shows the document's name in the frame's caption. A document with a
    // name has no other name to offer.
    void ShowDocTitle(const char* name);

    // ---- a load that stopped before the end of its text
    // False after a load that stopped early (a read error, a failure):
    // LoadErrno (a read error) or LoadReason says why.
    bool LoadComplete = true;
    int LoadErrno = 0;
    char LoadReason[512] = {};
    // Characters the running load has stored.
    uint64_t LoadedChars = 0;
    // The file that Open's load reads, while it runs; none for other loads.
    const char* LoadName = nullptr;
    // The name of a file that was not read completely: the document does
    // not carry it, and the Save As dialog offers it.
    char OfferedName[BP_MAX_PATH] = {};
    // Records why the load stopped.
    void LoadStopped(const char* reason, int error = 0) noexcept;
    // Tells the user that the load stopped early (`name`: the file, or
    // none); builds its text without allocating and never throws.
    void ShowLoadFailure(const char* name) noexcept;
    // Puts the offered name into an empty file name for the Save As dialog.
    void OfferLoadedName();

    DECLARE_RESPONSE_TABLE(TBulkpaneSearch);
};

// The Open and Save As dialog runners: the platform's dialog structure
// filled from the data record, and that record.
class TFileOpenRunner {
public:
    TFileOpenRunner(TWindow* parent, TOpenSaveDialog::TData& data);
    int16_t Execute(); // IDOK when a name was confirmed, else IDCANCEL

    OPENFILENAME Ofn;
    TOpenSaveDialog::TData* Data;
};

class TFileSaveRunner {
public:
    TFileSaveRunner(TWindow* parent, TOpenSaveDialog::TData& data);
    int16_t Execute();

    OPENFILENAME Ofn;
    TOpenSaveDialog::TData* Data;
};

// Stores the number of the registered message "commdlg_FindReplace" into the
// find/replace row of TBulkpaneSearch's response table (once).
void InitFindReplaceMessage();
