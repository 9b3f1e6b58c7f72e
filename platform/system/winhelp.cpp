// Help: the help file's parser, the help window, the popup, WinHelp and its
// test seam.

#include "winhelp.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "testseam.h"

namespace {

// ---------------------------------------------------------------- the file
// A help file is read whole; anything larger than this is not one.
const qint64 kMaxHelpFileSize = 16 * 1024 * 1024;
// Serves both as the popup's stored Text and as the fallback its HTML is built from, so the two
// agree.
const char* const kNoHelpText = "No help is available for this item.";

// Body lines keep their leading spaces and tabs, since TopicHtml reads lists, continuations and
// tables from them; only trailing white space is gone.
struct HelpTopic {
  QString Key;  // a name in lower case, or a context number in decimal
  QString Title;
  QStringList Body;
};

struct HelpFile {
  std::vector<HelpTopic> Topics;
  std::map<QString, size_t> Index;

  // The pointer leads into Topics and holds only until that vector is changed or replaced. An
  // empty key finds nothing, because FinishTopic stores no topic under one.
  const HelpTopic* Find(const QString& key) const {
    auto it = Index.find(key);
    return it == Index.end() ? nullptr : &Topics[it->second];
  }
  // Needs at least one topic, as front() of an empty vector is undefined; LoadHelp refuses a file
  // without any.
  const HelpTopic* Contents() const {
    const HelpTopic* t = Find("contents");
    return t ? t : &Topics.front();
  }
};

// The canonical key of a topic header's or a link's key text; empty when it
// is neither a name nor a context number.
QString TopicKey(const QString& text) {
  if (text.isEmpty()) return QString();
  if (text[0].isDigit()) {
    bool ok = false;
    qulonglong n = text.toULongLong(&ok, 10);
    if (!ok || n > 0xFFFFFFFFull) return QString();
    // isDigit() also accepts the digits of other scripts; only ASCII ones may form a number.
    for (QChar c : text)
      if (c < '0' || c > '9') return QString();
    // Writing the number anew drops leading zeros: "007" becomes "7", the form WinHelp builds from
    // its data argument.
    return QString::number(n);
  }
  auto asciiLetter = [](QChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!asciiLetter(text[0])) return QString();
  for (QChar c : text)
    if (!asciiLetter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '_') return QString();
  return text.toLower();
}

// A "[topic key]" header line: true with the key's text (possibly invalid).
bool IsHeader(const QString& line, QString* keyText) {
  QString s = line.trimmed();
  if (!s.startsWith('[') || !s.endsWith(']')) return false;
  QString inner = s.mid(1, s.size() - 2).trimmed();
  // A bare "[topic]" is still a header: it ends the topic before it, and its own lines are dropped
  // later for want of a key.
  if (inner.compare("topic", Qt::CaseInsensitive) == 0) {
    *keyText = QString();
    return true;
  }
  // The size test must come before inner[5] is read. "[topics]" has an 's' there instead of a
  // space and so stays ordinary text.
  if (!inner.startsWith("topic", Qt::CaseInsensitive) || inner.size() < 6 || !inner[5].isSpace()) return false;
  *keyText = inner.mid(5).trimmed();
  return true;
}

// Stores a finished topic or silently drops it. A stored topic is moved from, so the caller must
// assign t afresh before using it again.
void FinishTopic(HelpFile& file, HelpTopic& t) {
  while (!t.Body.isEmpty() && t.Body.back().trimmed().isEmpty()) t.Body.removeLast();
  while (!t.Body.isEmpty() && t.Body.front().trimmed().isEmpty()) t.Body.removeFirst();
  if (t.Key.isEmpty() || (t.Title.isEmpty() && t.Body.isEmpty())) return;
  if (file.Index.count(t.Key)) return;  // the first topic of a key counts
  // Taken before the push_back, the size is the position the topic is about to get.
  file.Index[t.Key] = file.Topics.size();
  file.Topics.push_back(std::move(t));
}

HelpFile ParseHelp(const QByteArray& bytes) {
  QString text = QString::fromUtf8(bytes);
  // Left in place, the mark would become part of the first line and hide a header or comment
  // there.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  // The pairs must go first: replacing single CRs before them would turn each CR LF into two line
  // ends, and the extra blank lines would split paragraphs.
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  HelpFile file;
  HelpTopic current;
  bool inTopic = false;
  for (const QString& raw : text.split('\n')) {
    // Tested on the untrimmed line, so an indented ';' is text. A comment inside a paragraph
    // vanishes without breaking it.
    if (raw.startsWith(';')) continue;
    QString keyText;
    if (IsHeader(raw, &keyText)) {
      if (inTopic) FinishTopic(file, current);
      current = HelpTopic{TopicKey(keyText), QString(), QStringList()};
      inTopic = true;
      continue;
    }
    if (!inTopic) continue;
    QString line = raw;
    while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
    // A blank line leaves the title empty and comes back here, so blank lines before the title are
    // skipped.
    if (current.Title.isEmpty() && current.Body.isEmpty()) {
      current.Title = line.trimmed();
      continue;
    }
    current.Body.push_back(line);
  }
  // The last topic has no header after it to finish it.
  if (inTopic) FinishTopic(file, current);
  return file;
}

// The folder of the running program, with its final '/'.
QString ProgramFolder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink writes no terminating zero, so the length is passed on. If it fails, Qt's idea of the
  // program path is used.
  QString exe = n > 0 ? QString::fromLocal8Bit(buf, (int)n) : QCoreApplication::applicationFilePath();
  int slash = exe.lastIndexOf('/');
  return slash >= 0 ? exe.left(slash + 1) : QString("./");
}

// The file's topics; false when it cannot be read or holds none.
bool LoadHelp(const char* name, HelpFile* out) {
  if (!name || !*name) return false;
  QString path = QString::fromLocal8Bit(name);
  if (!path.contains('/')) path = ProgramFolder() + path;
  // Only a regular file: opening a pipe or a device could wait for ever.
  if (!QFileInfo(path).isFile()) return false;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxHelpFileSize) return false;
  // Asks for one byte more than allowed, so that a file that has grown since the size test is
  // still noticed.
  QByteArray bytes = f.read(kMaxHelpFileSize + 1);
  if (f.error() != QFileDevice::NoError || bytes.size() > kMaxHelpFileSize) return false;
  *out = ParseHelp(bytes);
  return !out->Topics.empty();
}

// ---------------------------------------------------------------- links
struct Link {
  // Offsets into the line; End is one past the closing brace.
  qsizetype Start, End;  // the whole "{text|key}"
  QString Text, Key;
};

// The links of a line in order; braces that make no link stay text.
std::vector<Link> LinksOf(const QString& line) {
  std::vector<Link> links;
  qsizetype from = 0;
  while (true) {
    qsizetype open = line.indexOf('{', from);
    if (open < 0) break;
    qsizetype close = line.indexOf('}', open + 1);
    if (close < 0) break;
    qsizetype nested = line.indexOf('{', open + 1);
    // An opening brace inside starts the search again from there. In "a {b {c|d}" the first brace
    // is at 2, the nested one at 5 and the end at 9, so the link is {c|d} with Start 5 and End 10.
    if (nested >= 0 && nested < close) {
      from = nested;
      continue;
    }
    QString inner = line.mid(open + 1, close - open - 1);
    // The last bar divides, so the text may hold bars itself: "{a|b|c}" shows "a|b" and leads to
    // "c".
    qsizetype bar = inner.lastIndexOf('|');
    QString key = bar >= 0 ? TopicKey(inner.mid(bar + 1).trimmed()) : QString();
    // A bar at position 0 would give a link with no text to click, so that is left as plain text.
    if (bar > 0 && !key.isEmpty()) links.push_back({open, close + 1, inner.left(bar), key});
    from = close + 1;
  }
  return links;
}

// A line with its links as their text, or as anchors when html.
QString LineText(const QString& line, bool html) {
  QString out;
  qsizetype at = 0;
  auto plain = [&](const QString& s) { return html ? s.toHtmlEscaped() : s; };
  for (const Link& l : LinksOf(line)) {
    out += plain(line.mid(at, l.Start - at));
    // The key needs no escaping, since TopicKey lets through only ASCII letters, digits, '-' and
    // '_'. Passing both arguments in one call keeps a "%1" in the text from being substituted.
    out += html ? QString("<a href=\"#%1\">%2</a>").arg(l.Key, l.Text.toHtmlEscaped()) : l.Text;
    at = l.End;
  }
  return out + plain(line.mid(at));
}

// Keeps the file's line breaks, unlike TopicHtml, which joins the lines of a paragraph.
QString PlainBody(const HelpTopic& t) {
  QStringList lines;
  for (const QString& l : t.Body) lines << LineText(l, false);
  return lines.join('\n');
}

// The topic as rich text: its title as a heading, then paragraphs, list
// items and tables.
QString TopicHtml(const HelpTopic* t, bool links, const QString& fallback = QString()) {
  if (!t) return "<p>" + fallback.toHtmlEscaped() + "</p>";
  auto text = [&](const QString& l) { return links ? LineText(l, true) : LineText(l, false).toHtmlEscaped(); };
  QString html;
  if (!t->Title.isEmpty()) html += "<p><b>" + t->Title.toHtmlEscaped() + "</b></p>";
  // The values index the closing tags in close(), so both lists must keep the same order.
  enum { None, Para, List, Table } open = None;
  auto close = [&] {
    static const char* const ends[] = {"", "</p>", "</li></ul>", "</table>"};
    html += ends[open];
    open = None;
  };
  for (const QString& l : t->Body) {
    QString s = l.trimmed();
    if (s.isEmpty()) {
      close();
    } else if (l.contains('\t')) {
      if (open != Table) {
        close();
        html += "<table cellspacing=\"0\" cellpadding=\"2\">";
        open = Table;
      }
      html += "<tr>";
      // Skipping empty parts makes a run of tabs count as one separator, so columns can be lined
      // up in the file.
      for (const QString& cell : l.split('\t', Qt::SkipEmptyParts)) html += "<td>" + text(cell.trimmed()) + "&nbsp;&nbsp;</td>";
      html += "</tr>";
    } else if (s.startsWith("- ")) {
      if (open == List) {
        html += "</li>";
      } else {
        close();
        html += "<ul>";
        open = List;
      }
      // The item stays open so that indented lines can still be added to it; the next item or
      // close() ends it.
      html += "<li>" + text(s.mid(2));
    } else if (open == Para || (open == List && l[0].isSpace())) {
      // A paragraph takes any further plain line, a list item only an indented one; an unindented
      // line after a list begins a new paragraph. l[0] exists because s is not empty.
      html += " " + text(s);
    } else {
      close();
      html += "<p>" + text(s);
      open = Para;
    }
  }
  close();
  return html;
}

// ---------------------------------------------------------------- the viewer
class HelpWindow : public QWidget {
 public:
  HelpWindow() {
    // An open help window must not keep the program running once its other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* contents = new QPushButton("&Contents");
    Back = new QPushButton("&Back");
    View = new QTextBrowser;
    // The browser must not load the "#key" addresses itself; anchorClicked hands the key to Go,
    // which keeps the history.
    View->setOpenLinks(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(Back);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(View, 1);
    resize(520, 560);
    connect(contents, &QPushButton::clicked, this, [this] { Go(File.Contents()->Key); });
    // Uses Display rather than Go, which would push the topic being left and make Back swing
    // between two topics.
    connect(Back, &QPushButton::clicked, this, [this] {
      if (History.empty()) return;
      QString key = History.back();
      History.pop_back();
      Display(key);
    });
    connect(View, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { Go(url.fragment()); });
  }

  // A new request: the file as it now reads, and a topic in it. A window
  // that was closed starts afresh.
  void Request(HelpFile file, const QString& key) {
    File = std::move(file);
    // Closing only hides this window, so its history and current topic would otherwise survive
    // until the next request.
    if (!isVisible()) {
      History.clear();
      CurrentKey.clear();
    }
    // The file may have changed since the last request; Back must not lead to a topic that is
    // gone.
    std::erase_if(History, [this](const QString& k) { return !File.Find(k); });
    // Go ignores the topic already shown, yet its text may be new, so that case is displayed
    // directly. So is the case where the current topic is gone, or Go would put its key into the
    // history.
    if (key == CurrentKey || !File.Find(CurrentKey))
      Display(key);
    else
      Go(key);
    show();
    // The offscreen platform (tests) has no stacking or focus to change.
    if (QGuiApplication::platformName() != "offscreen") {
      raise();
      activateWindow();
    }
  }

  // Follows a link or goes to a topic, remembering where it came from.
  void Go(const QString& key) {
    if (!File.Find(key) || key == CurrentKey) return;
    if (!CurrentKey.isEmpty()) History.push_back(CurrentKey);
    Display(key);
  }

  const HelpTopic* Current() const { return File.Find(CurrentKey); }
  QPushButton* Button(const QString& text) const {
    for (QPushButton* b : findChildren<QPushButton*>())
      if (b->text().remove('&') == text) return b;
    return nullptr;
  }

 private:
  // Callers change History before this call, since the Back button's state is taken from it here.
  void Display(const QString& key) {
    const HelpTopic* t = File.Find(key);
    if (!t) return;
    CurrentKey = key;
    View->setHtml(TopicHtml(t, true));
    // The contents' title names the help; another topic's follows it.
    QString caption = File.Contents()->Title.isEmpty() ? QString("Help") : File.Contents()->Title;
    if (t != File.Contents() && !t->Title.isEmpty()) caption += " - " + t->Title;
    setWindowTitle(caption);
    Back->setEnabled(!History.empty());
  }

  HelpFile File;
  QString CurrentKey;
  // Keys rather than topic pointers, because Request replaces the whole file.
  std::vector<QString> History;
  QPushButton* Back;
  QTextBrowser* View;
};

// A topic in a small window: a click anywhere or Escape closes it; the
// click is not passed on to what lies beneath.
class HelpPopup : public QLabel {
 public:
  // Copies what it needs from topic and keeps no pointer, as the parsed file lives only for the
  // duration of the WinHelp call. A null topic gives the no-help text.
  HelpPopup(const QString& key, const HelpTopic* topic)
      : QLabel(nullptr, Qt::Popup | Qt::FramelessWindowHint), Key(key) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_NoMouseReplay);
    if (topic) {
      Title = topic->Title;
      Text = PlainBody(*topic);
    } else {
      Text = kNoHelpText;
    }
    setTextFormat(Qt::RichText);
    setText(TopicHtml(topic, false, kNoHelpText));
    setWordWrap(true);
    setMargin(8);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 225));
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setMaximumWidth(380);
  }

  QString Key, Title, Text;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    e->accept();
    close();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) close();
    // Other keys are swallowed too, and the popup stays open.
    e->accept();
  }
};

QPointer<HelpWindow> gWindow;
QPointer<HelpPopup> gPopup;

// The popup deletes itself once closed.
void ClosePopup() {
  if (gPopup) gPopup->close();
  // Deletion on close is deferred, so the pointer is cleared now to keep the closing popup from
  // being taken for a current one.
  gPopup = nullptr;
}

void ShowPopup(const QString& key, const HelpTopic* topic) {
  ClosePopup();
  auto* popup = new HelpPopup(key, topic);
  // The size must be settled before the popup is fitted to the screen below.
  popup->adjustSize();
  POINT at{0, 0};
  GetCursorPos(&at);
  QPoint p(at.x, at.y);
  QScreen* screen = QGuiApplication::screenAt(p);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    QRect area = screen->availableGeometry();
    // QRect::right() is the last column inside, hence the + 1: on an area 0 to 1919 wide, a popup
    // of 300 at x 1800 moves to 1920 - 300 = 1620. The outer max keeps the left edge visible when
    // the popup is wider than the area.
    p.setX(std::max(area.left(), std::min(p.x(), area.right() + 1 - popup->width())));
    p.setY(std::max(area.top(), std::min(p.y(), area.bottom() + 1 - popup->height())));
  }
  popup->setGeometry(QRect(p, popup->size()));
  popup->show();
  gPopup = popup;
}

}  // namespace

BOOL WinHelp(HWND, const char* file, uint command, uintptr_t data) {
  if (command == HELP_QUIT) {
    ClosePopup();
    if (gWindow) gWindow->close();
    return TRUE;
  }
  if (command != HELP_INDEX && command != HELP_HELPONHELP && command != HELP_CONTEXTPOPUP) return FALSE;
  // Widgets need a full QApplication; without one, or with a plain core application, nothing can
  // be shown.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return FALSE;
  // The file is read anew at each call, so changes to it show at the next request.
  HelpFile help;
  if (!LoadHelp(file, &help)) return FALSE;
  if (command == HELP_CONTEXTPOPUP) {
    // Data beyond 32 bits cannot be a context number; the empty key then finds no topic.
    QString key = data <= 0xFFFFFFFFu ? QString::number((qulonglong)data) : QString();
    const HelpTopic* topic = help.Find(key);
    ShowPopup(topic ? key : QString(), topic);
    return topic ? TRUE : FALSE;
  }
  QString key = command == HELP_INDEX ? help.Contents()->Key : QString("using");
  // Tested before anything is closed, so a failed request leaves the present window and popup as
  // they were.
  if (!help.Find(key)) return FALSE;
  ClosePopup();
  if (!gWindow) gWindow = new HelpWindow;
  gWindow->Request(std::move(help), key);
  return TRUE;
}

// ---------------------------------------------------------------- test seam
PwHelpViewerState PwGetHelpViewerState() {
  PwHelpViewerState s{};
  if (gWindow && gWindow->isVisible()) {
    s.WindowOpen = true;
    if (const HelpTopic* t = gWindow->Current()) {
      s.WindowTopic = t->Key.toStdString();
      s.Title = t->Title.toStdString();
      s.Text = PlainBody(*t).toStdString();
    }
    s.WindowCaption = gWindow->windowTitle().toStdString();
  }
  if (gPopup && gPopup->isVisible()) {
    s.PopupOpen = true;
    s.PopupTopic = gPopup->Key.toStdString();
    s.PopupTitle = gPopup->Title.toStdString();
    s.PopupText = gPopup->Text.toStdString();
    QRect r = gPopup->geometry();
    // Right and bottom are left plus width and top plus height, one more than QRect's own right()
    // and bottom().
    s.PopupRect = TRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
  }
  return s;
}

// Links of the current topic are tried before the buttons, so a link reading "Back" wins over the
// button. Text must match exactly; button names are compared without their '&'.
bool PwHelpClick(const char* text) {
  if (!gWindow || !gWindow->isVisible() || !text) return false;
  QString wanted = QString::fromUtf8(text);
  if (const HelpTopic* t = gWindow->Current())
    for (const QString& line : t->Body)
      for (const Link& l : LinksOf(line))
        if (l.Text == wanted) {
          gWindow->Go(l.Key);
          return true;
        }
  QPushButton* b = gWindow->Button(wanted);
  if (!b || !b->isEnabled()) return false;
  b->click();
  return true;
}

void PwHelpPopupClick(bool inside) {
  if (!gPopup) return;
  // The outside press goes to the popup as well, because Qt sends a popup the presses made beyond
  // its edges.
  QPointF local = inside ? QPointF(gPopup->width() / 2.0, gPopup->height() / 2.0) : QPointF(-20, -20);
  QMouseEvent press(QEvent::MouseButtonPress, local, gPopup->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(gPopup, &press);
}

void PwHelpPopupKey(uint vk) {
  if (!gPopup) return;
  // Other codes pass through unchanged, which suits letters and digits, whose Qt key values equal
  // their key codes.
  int key = vk == VK_ESCAPE ? Qt::Key_Escape : vk == VK_RETURN ? Qt::Key_Return : vk == VK_SPACE ? Qt::Key_Space : (int)vk;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(gPopup, &press);
}
