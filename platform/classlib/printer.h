// Printing: the printer device context TPrintDC, the Print and Print Setup
// dialogs (TPrintDialog with its data record), the printer TPrinter with its
// printing run and progress dialog, and the print job TPrintout.
//
// A printer is named as the platform named one: a driver, a device and an
// output. Driver "CUPS" is a printer of the system's print service (device:
// its queue name); driver "PDF" writes a PDF file (output: the file's name).
// The device mode carries paper, orientation, copies and resolution.
#pragma once

#include <string>

#include "dc.h"
#include "windows.h"

class TWindow;
class TApplication;
class TModule;

// ---------------------------------------------------------------- escapes
const int NEWFRAME = 1;
const int ABORTDOC = 2;
const int QUERYESCSUPPORT = 8;
const int GETPHYSPAGESIZE = 12;
const int GETPRINTINGOFFSET = 13;

// Spooler errors (TPrinter::GetError, results of the document calls).
const int SP_ERROR = -1;
const int SP_APPABORT = -2;
const int SP_USERABORT = -3;
const int SP_OUTOFDISK = -4;
const int SP_OUTOFMEMORY = -5;

// ---------------------------------------------------------------- device mode
const uint32 DM_ORIENTATION = 0x00000001;
const uint32 DM_PAPERSIZE = 0x00000002;
const uint32 DM_PAPERLENGTH = 0x00000004;
const uint32 DM_PAPERWIDTH = 0x00000008;
const uint32 DM_COPIES = 0x00000100;
const uint32 DM_PRINTQUALITY = 0x00000400;
const uint32 DM_YRESOLUTION = 0x00002000;
const uint32 DM_COLLATE = 0x00008000;

const int16 DMORIENT_PORTRAIT = 1;
const int16 DMORIENT_LANDSCAPE = 2;

const int16 DMPAPER_LETTER = 1;
const int16 DMPAPER_LEGAL = 5;
const int16 DMPAPER_EXECUTIVE = 7;
const int16 DMPAPER_A3 = 8;
const int16 DMPAPER_A4 = 9;
const int16 DMPAPER_A5 = 11;
const int16 DMPAPER_B5 = 13;

const int16 DMCOLLATE_FALSE = 0;
const int16 DMCOLLATE_TRUE = 1;

struct DEVMODE {
  char dmDeviceName[32];
  uint16 dmSpecVersion;
  uint16 dmDriverVersion;
  uint16 dmSize;
  uint16 dmDriverExtra;
  uint32 dmFields;        // DM_ bits naming the members set below
  int16 dmOrientation;    // DMORIENT_
  int16 dmPaperSize;      // DMPAPER_, or 0 with length and width
  int16 dmPaperLength;    // tenths of a millimetre
  int16 dmPaperWidth;     // tenths of a millimetre
  int16 dmScale;
  int16 dmCopies;
  int16 dmDefaultSource;
  int16 dmPrintQuality;   // dots per inch when positive
  int16 dmColor;
  int16 dmDuplex;
  int16 dmYResolution;    // vertical dots per inch
  int16 dmTTOption;
  int16 dmCollate;        // DMCOLLATE_
};

// ---------------------------------------------------------------- TPrintDC
// A device context on a printer. Before StartDoc it measures only (fonts,
// extents, device capabilities at the printer's resolution); from StartDoc to
// EndDoc it draws the job's pages. GetDeviceCaps: HORZRES/VERTRES the
// printable area in pixels, LOGPIXELSX/Y the resolution, PHYSICALWIDTH/HEIGHT
// the paper, PHYSICALOFFSETX/Y the printable area's offset on the paper,
// TECHNOLOGY DT_RASPRINTER. Construction fails with xmsg when the printer
// cannot be opened.
struct TPrintDCPrivate;

// Holds the printer's state; as the first base it outlives the drawing state
// of TDC, which draws through it until the TDC part is gone.
struct PwPrintDCHolder {
  PwPrintDCHolder() = default;
  PwPrintDCHolder(const PwPrintDCHolder&) = delete;
  PwPrintDCHolder& operator=(const PwPrintDCHolder&) = delete;
  ~PwPrintDCHolder();
  TPrintDCPrivate* P = nullptr;
};

class TPrintDC : private PwPrintDCHolder, public TDC {
 public:
  TPrintDC(const char* driver, const char* device, const char* output, const DEVMODE* initData);
  ~TPrintDC() override;

  // GETPRINTINGOFFSET (outData: POINT, the printable area's offset on the
  // paper in device pixels), GETPHYSPAGESIZE (outData: POINT, the paper's
  // size in device pixels), QUERYESCSUPPORT (inData: int, the escape asked
  // about). Returns > 0 on success, 0 for an escape not supported.
  int Escape(int escape, int count = 0, const void* inData = nullptr, void* outData = nullptr);
  uint QueryEscSupport(int escapeNum);

  // Document calls: > 0 on success, an SP_ error otherwise. StartDoc writes
  // to output when given (a file name) instead of the printer.
  int StartDoc(const char* docName, const char* output = nullptr);
  int StartPage();
  int EndPage();
  int EndDoc();
  int AbortDoc();

  const char* GetDriverName() const;
  const char* GetDeviceName() const;
  const char* GetOutputName() const;
  // True when the job goes to a PDF file rather than a printer.
  bool IsPdf() const;
};

// ---------------------------------------------------------------- TPrintDialog
const uint32 PD_ALLPAGES = 0x00000000;
const uint32 PD_SELECTION = 0x00000001;
const uint32 PD_PAGENUMS = 0x00000002;
const uint32 PD_NOSELECTION = 0x00000004;
const uint32 PD_NOPAGENUMS = 0x00000008;
const uint32 PD_COLLATE = 0x00000010;
const uint32 PD_PRINTTOFILE = 0x00000020;
const uint32 PD_PRINTSETUP = 0x00000040;
const uint32 PD_NOWARNING = 0x00000080;
const uint32 PD_RETURNDC = 0x00000100;
const uint32 PD_RETURNIC = 0x00000200;
const uint32 PD_RETURNDEFAULT = 0x00000400;
const uint32 PD_SHOWHELP = 0x00000800;
const uint32 PD_USEDEVMODECOPIES = 0x00040000;
const uint32 PD_DISABLEPRINTTOFILE = 0x00080000;
const uint32 PD_HIDEPRINTTOFILE = 0x00100000;

// The Print dialog or, with PD_PRINTSETUP, the Print Setup
// dialog, on the printer the data names.
class TPrintDialog {
 public:
  class TData {
   public:
    TData();
    TData(const TData&) = default;
    TData& operator=(const TData&) = default;

    uint32 Flags;
    uint32 Error;
    int FromPage;
    int ToPage;
    int MinPage;
    int MaxPage;
    int Copies;

    // The device-names block: null when none is held.
    bool HasDevNames() const { return HaveNames; }
    const char* GetDriverName() const { return HaveNames ? Driver.c_str() : nullptr; }
    const char* GetDeviceName() const { return HaveNames ? Device.c_str() : nullptr; }
    const char* GetOutputName() const { return HaveNames ? Output.c_str() : nullptr; }
    void SetDevNames(const char* driver, const char* device, const char* output);
    void ClearDevNames();

    // The device mode: null when none is held.
    const DEVMODE* GetDevMode() const { return HaveMode ? &Mode : nullptr; }
    DEVMODE* GetDevMode() { return HaveMode ? &Mode : nullptr; }
    void SetDevMode(const DEVMODE* devMode);
    void ClearDevMode();

   private:
    bool HaveNames;
    std::string Driver, Device, Output;
    bool HaveMode;
    DEVMODE Mode;
  };

  TPrintDialog(TWindow* parent, TData& data, const char* templateName = nullptr,
               TModule* module = nullptr);
  virtual ~TPrintDialog();
  // IDOK after the user confirmed (the data then names the chosen printer,
  // its mode, copies and page range), IDCANCEL otherwise.
  virtual int Execute();
  // Fills the data with the system's default printer (PDF when none exists).
  bool GetDefaultPrinter();

 protected:
  TWindow* Parent;
  TData& Data;
};

// ---------------------------------------------------------------- TPrintout
class TPrintDC;

class TPrintout {
 public:
  // PrintPage flags.
  enum { pfGraphics = 0x01, pfText = 0x02, pfBoth = pfGraphics | pfText };

  explicit TPrintout(const char* title);
  virtual ~TPrintout();
  TPrintout(const TPrintout&) = delete;
  TPrintout& operator=(const TPrintout&) = delete;

  // In the order the printing run calls them.
  virtual void SetPrintParams(TPrintDC* dc, TSize pageSize);
  virtual void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage);
  virtual void BeginPrinting();
  virtual void BeginDocument(int startPage, int endPage, uint flags);
  virtual bool HasPage(int pageNumber);
  virtual void PrintPage(int page, TRect& rect, uint flags);
  virtual void EndDocument();
  virtual void EndPrinting();

  const char* GetTitle() const { return Title.c_str(); }
  TPrintDC* GetPrintDC() { return DC; }
  TSize GetPageSize() const { return PageSize; }

 protected:
  std::string Title;
  TPrintDC* DC;
  TSize PageSize;

  friend class TPrinter;
};

// ---------------------------------------------------------------- TPrinter
// The application's printer: its set-up data (the current printer), page
// size and resolution, the Print Setup dialog and the printing run.
class TPrinter {
 public:
  explicit TPrinter(TApplication* app = nullptr);
  virtual ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  virtual void ClearDevice();
  // The Print Setup dialog; a confirmed dialog makes its printer current.
  virtual void Setup(TWindow* parent);
  // The printing run: the printout's GetDialogInfo, the print dialog when
  // prompt (cancelled: false, nothing else runs), a printer context for the
  // current printer with its page size, SetPrintParams, BeginPrinting, for
  // each copy BeginDocument, the pages of the chosen range while HasPage,
  // EndDocument; then EndPrinting. The progress dialog shows meanwhile and
  // the parent's top-level window is disabled. True when the job printed.
  virtual bool Print(TWindow* parent, TPrintout& printout, bool prompt);
  // Tells the user why the last run failed (nothing for a user's cancel).
  virtual void ReportError(TWindow* parent, TPrintout& printout);

  TPrintDialog::TData& GetSetup() { return *Data; }
  int GetError() const { return Error; }
  // The printable area in device pixels, and the resolution (pixels per inch).
  TSize GetPageSize() const { return PageSize; }
  void SetPageSize(const TSize& size) { PageSize = size; }
  TSize GetPageSizeInch() const { return PageSizeInch; }
  void SetPageSizeInch(const TSize& size) { PageSizeInch = size; }
  TApplication* GetApplication() const { return Application; }

 protected:
  virtual void GetDefaultPrinter();
  virtual void SetPrinter(const char* driver, const char* device, const char* output);
  // The print dialog on the set-up data; true when confirmed.
  virtual bool ExecPrintDialog(TWindow* parent);
  // Reads the page size and the resolution from a printer context.
  virtual void SetPageSizes(const TPrintDC& dc);
  // Drops a printout's reference to a printer context about to be deleted.
  static void ForgetPrintDC(TPrintout& printout) { printout.DC = nullptr; }

  TApplication* Application;
  TPrintDialog::TData* Data;
  int Error;
  TSize PageSize;
  TSize PageSizeInch;
};

// ---------------------------------------------------------------- test seam
// With an answer set, the Print and Print Setup dialogs do not appear: the
// answer is taken as the user's. The answer stays set until cleared.
struct PwPrintAnswer {
  bool Cancel = false;     // the user cancels the dialog
  std::string PdfFile;     // print to this PDF file (empty: keep the printer)
  int Copies = 1;
  int FromPage = 0;        // 0: all pages; else the range FromPage..ToPage
  int ToPage = 0;
  int Resolution = 0;      // dots per inch (0: keep)
  int16 PaperSize = 0;     // DMPAPER_ (0: keep)
  int16 Orientation = 0;   // DMORIENT_ (0: keep)
  int CancelAfterPage = 0; // the progress dialog's Cancel is pressed after
                           // this many pages have printed (0: never)
};
void PwSetPrintAnswer(const PwPrintAnswer& answer);
void PwClearPrintAnswer();
// How many times a print or set-up dialog was answered or shown.
int PwPrintDialogCount();
// The progress dialog's page text while a job runs ("" when none shows).
std::string PwPrintProgressText();
