// TPenwright: the program's editor window: the edit window with find/replace
// and files, extended by the Tools commands (case, accents, character-set
// conversion, word count, line sort), the Word Wrap and DOS Text toggles, the
// display options of the settings record and the texts of the two status
// panes.
#pragma once

#include <cstdint>

#include "bpsearch.h"
#include "inifo.h"

// Command ids of the editor window's commands (those of the main menu) and of
// the two status panes.
enum : uint32_t {
    CM_DOSTEXT = 3234,
    CM_CLEARALL = 24326,
    CM_CAPITALISE = 9073,
    CM_UPPERCASE = 9074,
    CM_LOWERCASE = 9075,
    CM_TOANSI = 9095,
    CM_TODOS = 9096,
    CM_CONVERT = 9094,
    CM_WORDCOUNT = 9072,
    CM_CHOOSECHARACTER = 9076,
    CM_ACUTE = 9077,
    CM_GRAVE = 9078,
    CM_CIRCUMFLEX = 9079,
    CM_TILDE = 9080,
    CM_UMLAUT = 9081,
    CM_RING = 9082,
    CM_CEDILLA = 9083,
    CM_REMOVEACCENT = 9084,
    CM_SORT = 9087,
    IDG_POSITION = 900,
    IDG_LINECOUNT = 901,
};

class TPenwright : public TBulkpaneSearch {
public:
    TPenwright(TWindow* parent, TIniInfo* iniInfo, const char* title = nullptr, TModule* module = nullptr);
    ~TPenwright() override;

    // Applies the current mode's display style, the undo limit and auto
    // indent from the settings record.
    void ApplyDisplayOptions();
    // Words of the document: runs of 'A'-'Z', 'a'-'z', '0'-'9' within a line,
    // each line up to its first NUL.
    int32_t CountWords();
    // Converts the whole document to the other character set, as one undo
    // step; the display mode follows the new character set.
    void ConvertCharSet(bool toAnsi);
    // Puts accent k (0-6) on the character before the caret (or the one
    // selected character); beeps when it cannot.
    void AddAccent(int accent);
    void CeAccent(TCommandEnabler& ce, int accent);

    // ---- fields, in this order ----------------------------------------------
    bool DosDisplay = false; // shown and treated as DOS (OEM) text
    TIniInfo* IniInfo;       // the application's settings record; not owned

    // ---- commands and enablers ------------------------------------------------
    void CmWordWrap();
    void CeWordWrap(TCommandEnabler& ce);
    void CmDosText();
    void CeDosText(TCommandEnabler& ce);
    void CeLineCount(TCommandEnabler& ce);
    void CePosition(TCommandEnabler& ce);
    void CmClearAll();
    void CmCapitalise();
    void CmUpperCase();
    void CmLowerCase();
    void CeHasSelection(TCommandEnabler& ce);
    void CmToAnsi() { ConvertCharSet(true); }
    void CmToDos() { ConvertCharSet(false); }
    void CeAlwaysEnabled(TCommandEnabler& ce);
    void CmWordCount();
    void CmChooseCharacter();
    void CmAcute() { AddAccent(0); }
    void CmCedilla() { AddAccent(6); }
    void CmCircumflex() { AddAccent(2); }
    void CmGrave() { AddAccent(1); }
    void CmRing() { AddAccent(5); }
    void CmTilde() { AddAccent(3); }
    void CmUmlaut() { AddAccent(4); }
    void CeRemoveAccent(TCommandEnabler& ce);
    void CmRemoveAccent();
    void CeAcute(TCommandEnabler& ce) { CeAccent(ce, 0); }
    void CeCedilla(TCommandEnabler& ce) { CeAccent(ce, 6); }
    void CeCircumflex(TCommandEnabler& ce) { CeAccent(ce, 2); }
    void CeGrave(TCommandEnabler& ce) { CeAccent(ce, 1); }
    void CeRing(TCommandEnabler& ce) { CeAccent(ce, 5); }
    void CeTilde(TCommandEnabler& ce) { CeAccent(ce, 3); }
    void CeUmlaut(TCommandEnabler& ce) { CeAccent(ce, 4); }
    // The line sort (linesort.cpp).
    void CmSort();

protected:
    // The case commands: the selection's text through `convert`, put back
    // as one undo step, the same range selected again.
    template <class F> void ConvertSelection(F&& convert);
    // The character before the caret (or the one selected), with the
    // selection's larger end; false when there is none such.
    bool AccentTarget(unsigned char& c, uint32_t& hi);
    // Replaces the character before `hi` by r.
    void ReplaceCharBefore(uint32_t hi, unsigned char r);

    // ---- line sort (linesort.cpp)
    // Asks for the sort's options (SortOptions); IDOK when the sort is to run.
    int RunSortDialog();
    // Sorts the lines the selection covers with the current options, as one
    // undo step.
    void SortSelectedLines();
    // The text records of a change of the range [lo, lo + old.length()),
    // made before it, and their recording once the new text is known.
    std::unique_ptr<TBPUndoItem> OldTextRecord(const _string& old, uint32_t lo);
    void RecordChange(std::unique_ptr<TBPUndoItem> deletion, const _string& fresh, uint32_t lo);

    DECLARE_RESPONSE_TABLE(TPenwright);
};
