#pragma once
// An HTML view for pages the program builds in memory: the page bytes are served through a private URL
// scheme (no size limit), page script never runs, nothing outside that scheme is ever fetched (no web, no
// local files), the view never leaves the page it was given, and every operation the windows need (host style
// sheet, selection, word under the mouse, marking, find, zoom, print, save, navigation hooks) is offered here
// so that no window has to touch the browser engine itself.

#include <QByteArray>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QWebEngineView;
class QWebEnginePage;
class QWebEngineProfile;
class QPrinter;
class HtmlFindBar;
class HtmlViewPage;

class HtmlView : public QWidget {
    Q_OBJECT
public:
    explicit HtmlView(QWidget *parent = nullptr);
    ~HtmlView() override;

    // Registers the in-memory page scheme. Must run before the QApplication is constructed.
    static void registerScheme();
    // The URL scheme the pages are served under.
    static QString schemeName();
    // The address a page's link gives to ask its owner for a command by name (letters, digits, '-', '/' and
    // '.'); a click on it is reported by commandLinkClicked() and goes nowhere.
    static QString commandLink(const QString &command);

    // Loads a page from bytes, read as UTF-8 whatever the page declares. Each call gets a fresh URL, so loading
    // the same bytes again really reloads. The load is asynchronous: documentComplete() follows.
    void loadHtml(const QByteArray &utf8Html);
    // The bytes of the page last given to loadHtml() (empty before the first load).
    QByteArray html() const;
    // The current document as the engine serialises it now (marks included, host style sheet not).
    void toHtml(const std::function<void(const QString &)> &callback) const;
    void toPlainText(const std::function<void(const QString &)> &callback) const;
    QUrl url() const;

    // Style sheet added to every document this view shows from now on; never part of the document's HTML.
    void setHostStyleSheet(const QString &css);
    QString hostStyleSheet() const { return m_hostStyleSheet; }

    bool hasSelection() const;
    QString selectedText() const;
    // The HTML of the selected range(s); empty when nothing is selected.
    void selectedHtml(const std::function<void(const QString &)> &callback) const;
    // The same, with the address of the document the selection was read from, so a caller can tell which of its
    // loads the selection belongs to (the page may have changed since the request).
    void selectedHtmlWithUrl(const std::function<void(const QString &html, const QUrl &documentUrl)> &callback) const;
    // The address loadHtml() gave the page last loaded (empty before the first load).
    QUrl loadedUrl() const { return m_ownLoadUrl; }
    void copy();
    void selectAll();

    // The word (letters and combining marks) at pos, in this widget's coordinates; empty when pos is not on a word.
    void wordAt(const QPoint &pos, const std::function<void(const QString &)> &callback) const;

    // Wraps every occurrence of phrase (case-insensitive, also inside words and across markup, NFC-normalised,
    // any run of white space matching any other) in a span with the given background colour, leaving the text colour
    // alone. With scrollToFirst the first occurrence is scrolled to the top of the view. The callback gets the
    // number of occurrences marked; any failure counts as 0.
    void markAll(const QString &phrase, const QString &backgroundColor, bool scrollToFirst,
                 const std::function<void(int)> &callback = {});
    // Removes the spans markAll() added.
    void clearMarks(const std::function<void()> &callback = {});

    // How far down the page the view is scrolled: the top of the view as a fraction of the document's height
    // (0 at the top). Read from the engine's last report, without waiting.
    double scrollFraction() const;
    // Scrolls so that the top of the view stands at that fraction of the document's height; done follows.
    void scrollToFraction(double fraction, const std::function<void()> &done = {});

    // A find bar under the page (Esc closes it). Its texts and those of the save dialog follow the interface
    // language (section [HtmlView] of the language files).
    void showFindDialog();
    void hideFindDialog();

    // Zoom in percent, clamped to the engine's range 25..500; zoomPercent() reports the value really shown.
    void setZoomPercent(int percent);
    int zoomPercent() const { return m_zoomPercent; }
    // The factor the engine really uses (0.25 .. 5.0).
    qreal appliedZoomFactor() const;

    // Print dialog, then print; preview shows the same pages. Each page has a header and a footer made from codes
    // (see PrintDecorator.h): by default the title and "Page p of P" above, the address and the date below.
    void print();
    void printPreview();
    // Prints the current page on printer and waits until the engine has finished; false when printing failed.
    bool printTo(QPrinter *printer);
    void setPrintHeaderFooter(const QString &headerCode, const QString &footerCode);
    QString printHeader() const { return m_printHeader; }
    QString printFooter() const { return m_printFooter; }
    // What the header and footer call the document. Without a title: the page's own, else the window's; without
    // an address: the page's, unless it is one of our in-memory pages, which have none a reader could use.
    void setDocumentTitle(const QString &title) { m_documentTitle = title; }
    void setDocumentAddress(const QString &address) { m_documentAddress = address; }
    QString documentTitle() const;
    QString documentAddress() const;
    // Save dialog, then saveTo().
    void saveAs();
    // Writes the page bytes (the document as loaded, without marks or host style sheet) to path.
    bool saveTo(const QString &path) const;

    // Runs script in the program's own isolated world (page script stays disabled).
    void runScript(const QString &script, const std::function<void(const QVariant &)> &callback = {}) const;

    QWebEngineView *engineView() const { return m_view; }

signals:
    // A load finished; documentComplete() only when it succeeded.
    void loadFinished(bool ok);
    void documentComplete();
    // The user clicked a link to a web address (http or https with a host), in this window or a new one. The
    // view never goes there itself, whatever the handler leaves in *cancel: opening it elsewhere is the owner's
    // call. Nothing else is reported: our own loads, and page-made navigations (redirects, refreshes, forms,
    // frames), which are all refused.
    void beforeNavigate(const QUrl &url, bool *cancel);
    // The user clicked a link made by commandLink(), in the page's main frame.
    void commandLinkClicked(const QString &command);
    // A reload request (F5); cancelled unless the handler sets *cancel to false.
    void refreshRequested(bool *cancel);
    // Emitted in place of the engine's own context menu.
    void contextMenuRequested(const QPoint &globalPos);
    // A mouse button pressed on the page; pos in this widget's coordinates. The side buttons (Back, Forward) go
    // only here: the engine never sees them.
    void mouseClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    // A double click on the page (it takes the place of the second press); pos in this widget's coordinates.
    void mouseDoubleClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void selectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class HtmlViewPage;
    friend class NewWindowProbe;
    bool onNavigationRequest(const QUrl &url, int type, bool isMainFrame);
    void handOnClickedLink(const QUrl &url);
    void onLoadFinished(bool ok);
    void watchFocusProxy();
    void installHostStyleScript();
    void createLanguageController();

    HtmlViewPage *m_page = nullptr;
    QWebEngineView *m_view = nullptr;
    HtmlFindBar *m_findBar = nullptr;
    QPointer<QWidget> m_watched;
    QByteArray m_html;
    QString m_pageKey;
    QUrl m_ownLoadUrl;
    QString m_hostStyleSheet;
    QString m_printHeader = QStringLiteral("&w&bPage &p of &P");
    QString m_printFooter = QStringLiteral("&u&b&d");
    QString m_documentTitle;
    QString m_documentAddress;
    QString m_saveTitle = QStringLiteral("Lưu thành tập tin");
    QString m_saveFilter = QStringLiteral("Trang web (*.htm *.html);;Mọi tập tin (*)");
    QString m_saveFailed = QStringLiteral("Không ghi được tập tin \"%1\".");
    int m_zoomPercent = 100;
    int m_viewId = 0;
    int m_loadSerial = 0;
};

// The plain text a browser shows for an HTML document (tags gone, entities decoded, blocks on their own lines),
// made with a hidden page. Empty when no document could be made. Runs a local event loop while it waits.
QString htmlToText(const QString &html);
