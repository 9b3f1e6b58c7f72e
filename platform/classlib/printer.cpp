// Printing on Qt: the printer context on a QPrinter (a queue of the system's
// print service, or a PDF file), the print and page set-up dialogs, the
// printing run with its progress dialog, and the test seam.
#include "printer.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "applicat.h"
#include "except.h"
#include "window.h"

// Internal functions of the layer's window and drawing core.
QWidget* PwWidgetOf(HWND hwnd);
TDCImpl* PwMakePainterDCImpl(QPainter* painter, int logPixelsX, int logPixelsY);
void PwSetDCCaps(TDCImpl* impl, int index, int value);

namespace {

// Serves as both driver and device name of PDF output. IsPdfDriver compares it exactly, including
// case.
const char* const kPdfDriver = "PDF";
const char* const kCupsDriver = "CUPS";
const int kPdfResolution = 300;  // a PDF "printer" prints at 300 dpi unless told

// While this is set, TPrintDialog::Execute takes its result from here and shows no dialog. It
// stays in force for later dialogs until it is cleared.
std::optional<PwPrintAnswer> gAnswer;
// Counts calls of Execute, also those answered by gAnswer.
int gDialogCount = 0;
std::string gProgressText;

// Null is not PDF here; callers that treat a missing driver as PDF test for that themselves.
bool IsPdfDriver(const char* driver) { return driver && std::strcmp(driver, kPdfDriver) == 0; }

QString FromLocal(const char* s) { return s ? QString::fromLocal8Bit(s) : QString(); }

// Dialogs need a top-level parent, so a child window is traded for the window it sits in. Without
// a usable handle the active window serves, and that may be null.
QWidget* TopWidgetOf(TWindow* window)
{
    QWidget* w = window && window->GetHandle() ? PwWidgetOf(window->GetHandle()) : nullptr;
    return w ? w->window() : QApplication::activeWindow();
}

// Read in both directions: ApplyDevMode looks up the page size for a paper code, ReadBack the code
// for a page size.
struct PaperEntry {
    int16 Paper;
    QPageSize::PageSizeId Id;
};
const PaperEntry kPapers[] = {
    {DMPAPER_LETTER, QPageSize::Letter}, {DMPAPER_LEGAL, QPageSize::Legal},
    {DMPAPER_EXECUTIVE, QPageSize::Executive}, {DMPAPER_A3, QPageSize::A3},
    {DMPAPER_A4, QPageSize::A4}, {DMPAPER_A5, QPageSize::A5}, {DMPAPER_B5, QPageSize::B5},
};

// Applies a device mode's paper, orientation and resolution to a printer.
void ApplyDevMode(QPrinter& printer, const DEVMODE* dm, bool pdf)
{
    // A PDF printer is created at screen resolution, so its own value is not used; a real printer
    // keeps its resolution unless the device mode asks for another.
    int dpi = pdf ? kPdfResolution : printer.resolution();
    if (dm) {
        // A paper code wins over a custom size. A code that is not in the table leaves the page
        // size as it was.
        if ((dm->dmFields & DM_PAPERSIZE) && dm->dmPaperSize) {
            for (const PaperEntry& e : kPapers)
                if (e.Paper == dm->dmPaperSize)
                    printer.setPageSize(QPageSize(e.Id));
        } else if ((dm->dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) == (DM_PAPERLENGTH | DM_PAPERWIDTH) &&
                   dm->dmPaperLength > 0 && dm->dmPaperWidth > 0) {
            // Device modes give lengths in tenths of a millimetre: 2100 by 2970 becomes 210 by 297
            // mm.
            printer.setPageSize(QPageSize(QSizeF(dm->dmPaperWidth / 10.0, dm->dmPaperLength / 10.0),
                                          QPageSize::Millimeter));
        }
        if (dm->dmFields & DM_ORIENTATION)
            printer.setPageOrientation(dm->dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait);
        // Only positive values are dots per inch; the negative ones are symbolic qualities such as
        // draft and are passed over.
        if ((dm->dmFields & DM_PRINTQUALITY) && dm->dmPrintQuality > 0)
            dpi = dm->dmPrintQuality;
    }
    printer.setResolution(dpi);
    // Copies are printed by the run itself, one document after the other.
    printer.setCopyCount(1);
}

// Reads what a dialog chose on a printer back into the set-up data.
void ReadBack(const QPrinter& printer, TPrintDialog::TData& data)
{
    // The printer's output format decides, not the driver the data named before, because the user
    // may have switched to a file in the dialog.
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    const QByteArray device = pdf ? QByteArray(kPdfDriver) : printer.printerName().toLocal8Bit();
    const QByteArray output = pdf ? printer.outputFileName().toLocal8Bit() : QByteArray();
    data.SetDevNames(pdf ? kPdfDriver : kCupsDriver, device.constData(), output.constData());

    // Starting from the old mode keeps the fields that no dialog result replaces.
    DEVMODE dm{};
    if (const DEVMODE* old = data.GetDevMode())
        dm = *old;
    // One byte less than the buffer is copied, so the zero at the end of a fresh structure still
    // terminates a long name.
    std::strncpy(dm.dmDeviceName, device.constData(), sizeof dm.dmDeviceName - 1);
    dm.dmSize = sizeof dm;
    const QPageLayout layout = printer.pageLayout();
    dm.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION;
    dm.dmOrientation = layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    dm.dmPaperSize = 0;
    for (const PaperEntry& e : kPapers)
        if (e.Id == layout.pageSize().id())
            dm.dmPaperSize = e.Paper;
    // A size outside the table is stored as width and length instead, with the DM_PAPERSIZE bit
    // cleared so that ApplyDevMode takes its custom-size branch. The 0.5 rounds to the nearest
    // tenth: 105 mm gives 1050.5 and is stored as 1050.
    if (!dm.dmPaperSize) {
        const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
        dm.dmFields = (dm.dmFields & ~DM_PAPERSIZE) | DM_PAPERLENGTH | DM_PAPERWIDTH;
        dm.dmPaperWidth = static_cast<int16>(mm.width() * 10 + 0.5);
        dm.dmPaperLength = static_cast<int16>(mm.height() * 10 + 0.5);
    }
    dm.dmCopies = static_cast<int16>(std::max(1, printer.copyCount()));
    dm.dmPrintQuality = static_cast<int16>(printer.resolution());
    dm.dmYResolution = dm.dmPrintQuality;
    data.SetDevMode(&dm);
}

// Applies the test seam's answer to the data as a confirmed dialog would.
void ApplyAnswer(const PwPrintAnswer& a, TPrintDialog::TData& data, bool setup)
{
    // An empty file name keeps the printer that the data already names.
    if (!a.PdfFile.empty())
        data.SetDevNames(kPdfDriver, kPdfDriver, a.PdfFile.c_str());
    DEVMODE dm{};
    if (const DEVMODE* old = data.GetDevMode())
        dm = *old;
    dm.dmSize = sizeof dm;
    // Zero in the answer's resolution, paper or orientation means that the old setting stays.
    if (a.Resolution > 0) {
        dm.dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
        dm.dmPrintQuality = dm.dmYResolution = static_cast<int16>(a.Resolution);
    }
    // The custom size bits are cleared so that the mode describes the paper in one way only.
    if (a.PaperSize) {
        dm.dmFields = (dm.dmFields & ~(DM_PAPERLENGTH | DM_PAPERWIDTH)) | DM_PAPERSIZE;
        dm.dmPaperSize = a.PaperSize;
    }
    if (a.Orientation) {
        dm.dmFields |= DM_ORIENTATION;
        dm.dmOrientation = a.Orientation;
    }
    // Copies and pages belong to the print dialog; a set-up answer leaves them alone.
    if (!setup) {
        data.Copies = std::max(1, a.Copies);
        dm.dmFields |= DM_COPIES;
        dm.dmCopies = static_cast<int16>(data.Copies);
        // A first page above 0 selects a range, and the last page is never below it: from 3 to 1
        // becomes 3 to 3. Otherwise both flags are cleared and all pages print.
        if (a.FromPage > 0) {
            data.Flags = (data.Flags & ~PD_SELECTION) | PD_PAGENUMS;
            data.FromPage = a.FromPage;
            data.ToPage = std::max(a.FromPage, a.ToPage);
        } else {
            data.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
        }
    }
    data.SetDevMode(&dm);
}

// A job without a file name chosen: the title's name with ".pdf" added, in
// the current folder (never the document itself).
QString DefaultPdfName(const char* title)
{
    // The folder is dropped and the whole name kept, so "docs/plan.txt" becomes "plan.txt.pdf". An
    // empty title, or one ending in a slash, gives "Untitled.pdf".
    QString name = QFileInfo(FromLocal(title)).fileName();
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    return QDir::current().absoluteFilePath(name + QStringLiteral(".pdf"));
}

// The printing-progress dialog (32599): the job, the printer, the page
// being printed and a Cancel button.
class TProgressDialog {
public:
    TProgressDialog(QWidget* parent, const QString& title, const QString& device)
        : Dialog(parent)
    {
        Dialog.setObjectName(QStringLiteral("PwPrintProgress32599"));
        Dialog.setWindowTitle(QStringLiteral("Printing"));
        // The dialog must not block: Print goes on with the job after show() and lets clicks
        // through by pumping messages.
        Dialog.setModal(false);
        auto* layout = new QVBoxLayout(&Dialog);
        layout->addWidget(new QLabel(title, &Dialog));
        layout->addWidget(new QLabel(QStringLiteral("on ") + device, &Dialog));
        Page = new QLabel(&Dialog);
        layout->addWidget(Page);
        auto* row = new QHBoxLayout;
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), &Dialog);
        row->addStretch();
        row->addWidget(cancel);
        row->addStretch();
        layout->addLayout(row);
        // Cancel only sets a flag. Print looks at it between pages, so a page being drawn is
        // finished first.
        QObject::connect(cancel, &QPushButton::clicked, [this] { Aborted = true; });
        // Closing the dialog or pressing Escape counts as Cancel too.
        QObject::connect(&Dialog, &QDialog::rejected, [this] { Aborted = true; });
        Dialog.show();
    }
    ~TProgressDialog() { gProgressText.clear(); }

    void SetPage(int page)
    {
        const QString text = QStringLiteral("Printing page %1").arg(page);
        Page->setText(text);
        // A copy is kept outside the dialog so that PwPrintProgressText can give it without access
        // to the object.
        gProgressText = text.toStdString();
    }

    QDialog Dialog;
    QLabel* Page = nullptr;
    bool Aborted = false;
};

// Lets waiting messages through while a job runs, so that the progress
// dialog's Cancel can be pressed.
void PumpDuringPrint()
{
    // The application's own pump is preferred, as it serves the class library's messages; without
    // an application object Qt's events are processed directly.
    if (TApplication* app = GetApplicationObject())
        app->PumpWaitingMessages();
    else
        QCoreApplication::processEvents();
}

}  // namespace

// ---------------------------------------------------------------- TPrintDC

struct TPrintDCPrivate {
    // Output may be empty until StartDoc chooses a file name.
    std::string Driver, Device, Output;
    bool Pdf = false;
    int Dpi = kPdfResolution;
    std::unique_ptr<QPrinter> Printer;
    // Before the document starts, the context measures on an in-memory PDF
    // writer laid out and resolved like the printer: nothing reaches the
    // printer or a file until StartDoc.
    QBuffer MeasureBuffer;
    std::unique_ptr<QPdfWriter> MeasureWriter;
    // Declared after the printer and the writer so that it is destroyed before them: a painter
    // must not outlive the device it paints on.
    QPainter Painter;
    // True from a successful StartDoc until EndDoc or AbortDoc; page calls outside that span fail.
    bool InDoc = false;
    // Counts StartPage calls in the current document, to tell the first page from later ones.
    int PagesStarted = 0;

    // Called at construction and after every document or failed start. The painter must be
    // inactive by then, because the old writer is replaced and begin() fails on an active painter.
    void BeginMeasuring()
    {
        // The order matters: QBuffer ignores setData while it is open, so it is closed first and
        // opened again afterwards.
        MeasureBuffer.close();
        MeasureBuffer.setData(QByteArray());
        MeasureBuffer.open(QIODevice::WriteOnly);
        MeasureWriter = std::make_unique<QPdfWriter>(&MeasureBuffer);
        // Resolution and layout are set before the painter begins, so that text measured now has
        // the size it will have on paper.
        MeasureWriter->setResolution(Dpi);
        MeasureWriter->setPageLayout(Printer->pageLayout());
        Painter.begin(MeasureWriter.get());
    }
};

PwPrintDCHolder::~PwPrintDCHolder()
{
    // The painter is ended explicitly before its devices are deleted with P.
    if (P) {
        if (P->Painter.isActive())
            P->Painter.end();
        delete P;
    }
}

TPrintDC::TPrintDC(const char* driver, const char* device, const char* output, const DEVMODE* initData)
{
    P = new TPrintDCPrivate;
    // A null or empty driver name also means PDF, so a data block without device names still gives
    // a usable context.
    P->Pdf = IsPdfDriver(driver) || !driver || !*driver;
    // The driver pointer is used only when it is not PDF, and then it cannot be null.
    P->Driver = P->Pdf ? kPdfDriver : driver;
    P->Device = device ? device : "";
    P->Output = output ? output : "";

    if (P->Pdf) {
        P->Printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        P->Printer->setOutputFormat(QPrinter::PdfFormat);
    } else {
        // A real printer is found by device name alone. An unknown name throws, which
        // TPrinter::Print turns into SP_ERROR.
        const QPrinterInfo info = QPrinterInfo::printerInfo(FromLocal(device));
        if (info.isNull())
            throw xmsg(std::string("Printer not found: ") + P->Device);
        P->Printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    ApplyDevMode(*P->Printer, initData, P->Pdf);
    // The resolution is read back, not assumed, since a printer may settle on another value than
    // the one asked for. Measuring and the capabilities below depend on it.
    P->Dpi = P->Printer->resolution();
    P->BeginMeasuring();
    if (!P->Painter.isActive())
        throw xmsg("Unable to open the printer");
    // The drawing state keeps a pointer to this one painter. StartDoc and EndDoc only move the
    // painter to another device, so the state stays valid for the life of the context.
    SetImpl(PwMakePainterDCImpl(&P->Painter, P->Dpi, P->Dpi));
    const QPageLayout layout = P->Printer->pageLayout();
    const QRect full = layout.fullRectPixels(P->Dpi);
    // The paint rectangle is the page inside its margins; its corner is the offset from the
    // sheet's edge.
    const QRect paint = layout.paintRectPixels(P->Dpi);
    PwSetDCCaps(GetImpl(), PHYSICALWIDTH, full.width());
    PwSetDCCaps(GetImpl(), PHYSICALHEIGHT, full.height());
    PwSetDCCaps(GetImpl(), PHYSICALOFFSETX, paint.left());
    PwSetDCCaps(GetImpl(), PHYSICALOFFSETY, paint.top());
}

TPrintDC::~TPrintDC()
{
    // A context destroyed in the middle of a document, for instance when PrintPage throws, drops
    // the job and does not finish half of it.
    if (P->InDoc)
        AbortDoc();
}

// Answers a small set of printer escapes. 0 means that a code is not supported, SP_ERROR that a
// supported one failed.
int TPrintDC::Escape(int escape, int count, const void* inData, void* outData)
{
    (void)count;
    const QPageLayout layout = P->Printer->pageLayout();
    switch (escape) {
    // The list has to match the cases of this switch; a code added below must be added here as
    // well. A null inData is treated as code 0.
    case QUERYESCSUPPORT: {
        const int asked = inData ? *static_cast<const int*>(inData) : 0;
        return (asked == QUERYESCSUPPORT || asked == GETPRINTINGOFFSET || asked == GETPHYSPAGESIZE ||
                asked == NEWFRAME || asked == ABORTDOC) ? 1 : 0;
    }
    case GETPRINTINGOFFSET: {
        if (!outData)
            return SP_ERROR;
        const QRect paint = layout.paintRectPixels(P->Dpi);
        auto* p = static_cast<POINT*>(outData);
        p->x = paint.left();
        p->y = paint.top();
        return 1;
    }
    case GETPHYSPAGESIZE: {
        if (!outData)
            return SP_ERROR;
        const QRect full = layout.fullRectPixels(P->Dpi);
        auto* p = static_cast<POINT*>(outData);
        p->x = full.width();
        p->y = full.height();
        return 1;
    }
    case NEWFRAME:
        // Ends the current page and begins the next at once. Outside a document EndPage fails and
        // StartPage is not tried.
        return EndPage() > 0 && StartPage() > 0 ? 1 : SP_ERROR;
    case ABORTDOC:
        return AbortDoc();
    default:
        return 0;
    }
}

uint TPrintDC::QueryEscSupport(int escapeNum)
{
    return static_cast<uint>(Escape(QUERYESCSUPPORT, sizeof(int), &escapeNum));
}

int TPrintDC::StartDoc(const char* docName, const char* output)
{
    // Documents do not nest; the running one is left untouched.
    if (P->InDoc)
        return SP_ERROR;
    QPrinter& printer = *P->Printer;
    printer.setDocName(FromLocal(docName));
    // A name given here replaces the one from the constructor and stays for later documents.
    if (output && *output)
        P->Output = output;
    if (P->Pdf) {
        // The chosen name is stored in Output, because AbortDoc needs it to delete the file.
        if (P->Output.empty())
            P->Output = DefaultPdfName(docName).toLocal8Bit().toStdString();
        printer.setOutputFileName(FromLocal(P->Output.c_str()));
    } else if (output && *output) {
        // A file named for a printer's job: its output as PDF.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(FromLocal(output));
    }
    // A painter serves one device at a time, so measuring has to end before printing can begin. If
    // the printer does not open, measuring starts again and the context can still be used.
    P->Painter.end();
    if (!P->Painter.begin(&printer)) {
        P->BeginMeasuring();
        return SP_ERROR;
    }
    P->InDoc = true;
    P->PagesStarted = 0;
    return 1;
}

// The counter is raised after the test: the first call sees 0 and uses the sheet that is already
// open, the second sees 1 and asks for a new one. A failed call is counted too.
int TPrintDC::StartPage()
{
    if (!P->InDoc)
        return SP_ERROR;
    // The painter opens on the first page; each later page is a new sheet.
    if (P->PagesStarted++ > 0 && !P->Printer->newPage())
        return SP_ERROR;
    return 1;
}

// Nothing is sent here. The sheet changes in the next StartPage, so no blank page follows the last
// one.
int TPrintDC::EndPage()
{
    return P->InDoc ? 1 : SP_ERROR;
}

int TPrintDC::EndDoc()
{
    if (!P->InDoc)
        return SP_ERROR;
    P->InDoc = false;
    // Ending the painter completes the output, so its result decides whether the job succeeded. It
    // also frees the painter for BeginMeasuring, which runs after a failure as well.
    const bool ok = P->Painter.end();
    P->BeginMeasuring();
    return ok ? 1 : SP_ERROR;
}

int TPrintDC::AbortDoc()
{
    // Outside a document this changes nothing, so Print can call it even when StartDoc failed.
    if (!P->InDoc)
        return SP_ERROR;
    P->InDoc = false;
    P->Printer->abort();
    // The painter lets go of the printer before the unfinished PDF file is removed.
    if (P->Painter.isActive())
        P->Painter.end();
    if (P->Pdf && !P->Output.empty())
        QFile::remove(FromLocal(P->Output.c_str()));
    P->BeginMeasuring();
    return 1;
}

const char* TPrintDC::GetDriverName() const { return P->Driver.c_str(); }
const char* TPrintDC::GetDeviceName() const { return P->Device.c_str(); }
// The pointer is valid only until StartDoc changes the name or the context is destroyed.
const char* TPrintDC::GetOutputName() const { return P->Output.c_str(); }
bool TPrintDC::IsPdf() const { return P->Pdf; }

// ---------------------------------------------------------------- TPrintDialog

TPrintDialog::TData::TData()
    : Flags(PD_ALLPAGES), Error(0), FromPage(-1), ToPage(-1), MinPage(-1), MaxPage(-1), Copies(1),
      HaveNames(false), HaveMode(false), Mode{}
{
}

void TPrintDialog::TData::SetDevNames(const char* driver, const char* device, const char* output)
{
    // Names count as set even if all three are null; null parts are stored as empty strings.
    HaveNames = true;
    Driver = driver ? driver : "";
    Device = device ? device : "";
    Output = output ? output : "";
}

void TPrintDialog::TData::ClearDevNames()
{
    HaveNames = false;
    Driver.clear();
    Device.clear();
    Output.clear();
}

void TPrintDialog::TData::SetDevMode(const DEVMODE* devMode)
{
    // Null is a request to forget the mode, not an error.
    if (!devMode) {
        ClearDevMode();
        return;
    }
    // The structure is copied, so the caller's may be a local variable, as in ReadBack.
    Mode = *devMode;
    HaveMode = true;
}

void TPrintDialog::TData::ClearDevMode()
{
    HaveMode = false;
    Mode = DEVMODE{};
}

TPrintDialog::TPrintDialog(TWindow* parent, TData& data, const char* templateName, TModule* module)
    : Parent(parent), Data(data)
{
    (void)templateName;
    (void)module;
}

TPrintDialog::~TPrintDialog() = default;

// Tries the system's default printer, then the first one available, and then PDF, so there is
// always something to print on and the result is always true.
bool TPrintDialog::GetDefaultPrinter()
{
    QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty()) {
        const QStringList names = QPrinterInfo::availablePrinterNames();
        if (!names.isEmpty())
            name = names.first();
    }
    if (name.isEmpty()) {
        Data.SetDevNames(kPdfDriver, kPdfDriver, "");
    } else {
        const QByteArray device = name.toLocal8Bit();
        Data.SetDevNames(kCupsDriver, device.constData(), "");
    }
    // The old mode was made for another device, so its paper and resolution are dropped.
    Data.ClearDevMode();
    return true;
}

int TPrintDialog::Execute()
{
    // One method runs both dialogs; the PD_PRINTSETUP flag picks the page set-up.
    const bool setup = (Data.Flags & PD_PRINTSETUP) != 0;
    ++gDialogCount;
    Data.Error = 0;
    // A set answer replaces the whole dialog. Cancel returns before the data is touched, as with a
    // real one.
    if (gAnswer) {
        if (gAnswer->Cancel)
            return IDCANCEL;
        ApplyAnswer(*gAnswer, Data, setup);
        return IDOK;
    }

    // The dialog works on a printer set up as the data names it.
    const bool pdf = !Data.HasDevNames() || IsPdfDriver(Data.GetDriverName());
    std::unique_ptr<QPrinter> printer;
    // A printer that no longer exists is no error here: printer stays null and the dialog falls
    // back to PDF below.
    if (!pdf) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(FromLocal(Data.GetDeviceName()));
        if (!info.isNull())
            printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        // Without a file name the dialog starts with print.pdf in the current folder. ReadBack
        // then stores the file the printer has when the dialog is confirmed.
        const char* out = Data.HasDevNames() ? Data.GetOutputName() : nullptr;
        printer->setOutputFileName(out && *out ? FromLocal(out)
                                               : QDir::current().absoluteFilePath(QStringLiteral("print.pdf")));
    }
    // The format is asked from the printer because the fallback above may have made it PDF
    // although the data names a real printer.
    ApplyDevMode(*printer, Data.GetDevMode(), printer->outputFormat() == QPrinter::PdfFormat);
    // Must follow ApplyDevMode, which sets the copy count back to 1.
    printer->setCopyCount(std::max(1, Data.Copies));

    QWidget* parent = TopWidgetOf(Parent);
    if (setup) {
        QPageSetupDialog dialog(printer.get(), parent);
        if (dialog.exec() != QDialog::Accepted)
            return IDCANCEL;
        // Results are read back only after confirmation, so a cancelled dialog leaves names and
        // mode unchanged.
        ReadBack(*printer, Data);
        return IDOK;
    }

    QPrintDialog dialog(printer.get(), parent);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile;
    if (!(Data.Flags & PD_NOPAGENUMS))
        options |= QAbstractPrintDialog::PrintPageRange;
    if (!(Data.Flags & PD_NOSELECTION))
        options |= QAbstractPrintDialog::PrintSelection;
    options |= QAbstractPrintDialog::PrintCollateCopies;
    dialog.setOptions(options);
    // Limits of -1, the initial values, are skipped.
    if (Data.MinPage > 0 && Data.MaxPage >= Data.MinPage) {
        dialog.setMinMax(Data.MinPage, Data.MaxPage);
        printer->setFromTo(Data.MinPage, Data.MaxPage);
    }
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;

    Data.Copies = std::max(1, printer->copyCount());
    ReadBack(*printer, Data);
    // A missing or smaller last page is raised to the first one: from 2 to 0 becomes 2 to 2.
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        Data.Flags = (Data.Flags & ~PD_SELECTION) | PD_PAGENUMS;
        Data.FromPage = printer->fromPage();
        Data.ToPage = std::max(printer->fromPage(), printer->toPage());
    } else {
        Data.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
    }
    return IDOK;
}

// ---------------------------------------------------------------- TPrintout

TPrintout::TPrintout(const char* title) : Title(title ? title : ""), DC(nullptr) {}

TPrintout::~TPrintout() = default;

// The context is only borrowed: Print owns it and sets the pointer back to null when the job ends.
void TPrintout::SetPrintParams(TPrintDC* dc, TSize pageSize)
{
    DC = dc;
    PageSize = pageSize;
}

// Describes a one-page printout without a selection; a first selected page of 0 means none.
// Printouts with more pages override this together with HasPage.
void TPrintout::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage)
{
    minPage = 1;
    maxPage = 1;
    selFromPage = selToPage = 0;
}

void TPrintout::BeginPrinting() {}
void TPrintout::BeginDocument(int, int, uint) {}
// Print goes on until this returns false, so an override must become false at some page.
bool TPrintout::HasPage(int pageNumber) { return pageNumber == 1; }
void TPrintout::PrintPage(int, TRect&, uint) {}
void TPrintout::EndDocument() {}
void TPrintout::EndPrinting() {}

// ---------------------------------------------------------------- TPrinter

TPrinter::TPrinter(TApplication* app) : Application(app), Data(new TPrintDialog::TData), Error(0)
{
    // Data is created in the initializer list and has to exist before this call fills it.
    GetDefaultPrinter();
}

TPrinter::~TPrinter()
{
    delete Data;
}

void TPrinter::ClearDevice()
{
    Data->ClearDevMode();
    Data->ClearDevNames();
}

void TPrinter::GetDefaultPrinter()
{
    TPrintDialog(nullptr, *Data).GetDefaultPrinter();
}

void TPrinter::SetPrinter(const char* driver, const char* device, const char* output)
{
    Data->SetDevNames(driver, device, output);
    // Settings of the previous printer are not carried over to the new one.
    Data->ClearDevMode();
}

void TPrinter::Setup(TWindow* parent)
{
    // The flags are restored afterwards; otherwise the set-up bit would stay and the next print
    // dialog would open as page set-up.
    const uint32 flags = Data->Flags;
    Data->Flags |= PD_PRINTSETUP;
    TPrintDialog(parent, *Data).Execute();
    Data->Flags = flags;
}

bool TPrinter::ExecPrintDialog(TWindow* parent)
{
    return TPrintDialog(parent, *Data).Execute() == IDOK;
}

void TPrinter::SetPageSizes(const TPrintDC& dc)
{
    // PageSize is the printable area in device pixels, PageSizeInch the number of pixels per inch
    // in each direction.
    PageSize = TSize(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    PageSizeInch = TSize(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
}

void TPrinter::ReportError(TWindow* parent, TPrintout& printout)
{
    const char* why = nullptr;
    // Success and aborts need no message, since whoever cancelled already knows.
    switch (Error) {
    case 0:
    case SP_USERABORT:
    case SP_APPABORT:
        return;
    case SP_OUTOFDISK:
        why = "Out of disk space";
        break;
    case SP_OUTOFMEMORY:
        why = "Out of memory";
        break;
    default:
        why = "The printer could not print it";
        break;
    }
    std::string text = std::string("\"") + printout.GetTitle() + "\" was not printed. " + why + ".";
    ::MessageBox(parent ? parent->GetHandle() : nullptr, text.c_str(), "Printing Failed",
                 MB_OK | MB_ICONEXCLAMATION);
}

// Runs a whole job: asks the printout for its pages, shows the dialog if wanted, opens the
// context, prints each copy page by page and closes or aborts the document. A false result with
// Error still 0 means the dialog was not confirmed.
bool TPrinter::Print(TWindow* parent, TPrintout& printout, bool prompt)
{
    Error = 0;

    int minPage = 1, maxPage = 1, selFrom = 0, selTo = 0;
    printout.GetDialogInfo(minPage, maxPage, selFrom, selTo);
    Data->MinPage = minPage;
    Data->MaxPage = maxPage;
    // The range of an earlier job is overwritten and its flags cleared, so printing without a
    // prompt covers all pages.
    Data->FromPage = minPage;
    Data->ToPage = maxPage;
    Data->Flags &= ~(PD_PAGENUMS | PD_SELECTION);
    // The dialog offers a selection only if the printout reports a valid one.
    if (selFrom > 0 && selTo >= selFrom)
        Data->Flags &= ~PD_NOSELECTION;
    else
        Data->Flags |= PD_NOSELECTION;

    if (prompt && !ExecPrintDialog(parent))
        return false;

    // From here on the printout is told that printing ended, whatever
    // happens, unless a failure escapes from the printout itself.
    std::unique_ptr<TPrintDC> dc;
    try {
        dc = std::make_unique<TPrintDC>(Data->GetDriverName(), Data->GetDeviceName(),
                                        Data->GetOutputName(), Data->GetDevMode());
    } catch (const xmsg&) {
        Error = SP_ERROR;
        printout.EndPrinting();
        ReportError(parent, printout);
        return false;
    }
    SetPageSizes(*dc);

    // The parent's top-level window takes no input while the job runs.
    TWindow* top = parent;
    while (top && top->GetParentO())
        top = top->GetParentO();
    // Only a window that is enabled now is disabled and enabled again; one that was already
    // disabled stays so.
    const bool reenable = top && top->GetHandle() && top->IsWindowEnabled();

    // Runs on every way out, exceptions included. It is declared after dc and so is destroyed
    // before it, which clears the printout's pointer while the context still exists.
    struct Cleanup {
        TPrintout& Printout;
        TWindow* Top;
        bool Reenable;
        ~Cleanup()
        {
            if (Reenable)
                Top->EnableWindow(true);
            Printout.DC = nullptr;
        }
    } cleanup{printout, top, reenable};

    printout.SetPrintParams(dc.get(), PageSize);

    TProgressDialog progress(TopWidgetOf(parent), QString::fromLocal8Bit(printout.GetTitle()),
                             QString::fromLocal8Bit(dc->IsPdf() ? dc->GetOutputName() : dc->GetDeviceName()));
    if (reenable)
        top->EnableWindow(false);

    const int cancelAfter = gAnswer ? gAnswer->CancelAfterPage : 0;
    int printed = 0;
    int fromPage = minPage, toPage = maxPage;
    const bool range = (Data->Flags & PD_PAGENUMS) != 0;
    if (range) {
        // The first page is raised to the printout's minimum. The last is not limited here,
        // because HasPage stops the loop when the pages run out.
        fromPage = std::max(minPage, Data->FromPage);
        toPage = Data->ToPage;
    }
    // Copies repeat the page loop inside one document, so two copies of three pages come out as 1
    // 2 3 1 2 3.
    const int copies = std::max(1, Data->Copies);

    printout.BeginPrinting();
    // From here a result of 0 or less means failure: it skips or leaves the loops and selects the
    // abort branch below.
    int result = dc->StartDoc(printout.GetTitle(), nullptr);
    for (int copy = 0; result > 0 && copy < copies; ++copy) {
        printout.BeginDocument(fromPage, toPage, TPrintout::pfBoth);
        // All pages: every page the printout has from the first on (its page
        // count may have grown when it was laid out on the chosen printer).
        for (int page = fromPage; (!range || page <= toPage) && printout.HasPage(page); ++page) {
            progress.SetPage(page);
            // Pumping before StartPage lets a Cancel take effect before another sheet is begun.
            PumpDuringPrint();
            if (progress.Aborted)
                break;
            if ((result = dc->StartPage()) <= 0)
                break;
            // Made anew for each page, since PrintPage takes it by reference and may change it.
            TRect rect(0, 0, PageSize.cx, PageSize.cy);
            printout.PrintPage(page, rect, TPrintout::pfBoth);
            if ((result = dc->EndPage()) <= 0)
                break;
            // Counts over all copies: with three pages and a limit of 4, the run stops after page
            // 1 of the second copy.
            ++printed;
            if (cancelAfter > 0 && printed >= cancelAfter)
                progress.Aborted = true;
            PumpDuringPrint();
            if (progress.Aborted)
                break;
        }
        // Also reached after a break, so each BeginDocument gets its EndDocument unless PrintPage
        // or another call throws.
        printout.EndDocument();
        if (progress.Aborted)
            break;
    }

    // Cancelling is tested first, so it is reported as SP_USERABORT and ReportError stays silent.
    if (progress.Aborted) {
        dc->AbortDoc();
        Error = SP_USERABORT;
    } else if (result <= 0) {
        dc->AbortDoc();
        // A negative result is itself an error code and is kept; 0 carries no reason and becomes
        // SP_ERROR.
        Error = result < 0 ? result : SP_ERROR;
    } else if (dc->EndDoc() <= 0) {
        Error = SP_ERROR;
    }

    printout.EndPrinting();
    if (Error)
        ReportError(parent, printout);
    return Error == 0;
}

// ---------------------------------------------------------------- test seam

void PwSetPrintAnswer(const PwPrintAnswer& answer) { gAnswer = answer; }
// Later dialogs are shown to the user again.
void PwClearPrintAnswer() { gAnswer.reset(); }
int PwPrintDialogCount() { return gDialogCount; }
// Empty when no progress dialog exists, and before the first page of a job.
std::string PwPrintProgressText() { return gProgressText; }
