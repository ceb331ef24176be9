// editor_snapshot: builds the real main window offscreen on its session, draws the editor surface
// (or, with --window, the whole window) and saves it as a PNG, printing the surface's geometry.
//
//   editor_snapshot [--open FILE] [--size WxH] [--zoom-in N | --zoom-out N] [--error-line N]
//                   [--type TEXT] [--outline [--outline-click N]] [--window] --out PNG
//
// The program folder (Pennix.ini) comes from PENNIX_APP_DIR. The file opens through the document
// table as the main window opens it; --type sends TEXT to the window as key events ("\n" is Enter).
// --outline opens the Outline window from the editor pop-up's item and prints its header and rows
// as shown (outline_header=, one outline_entry= per row); --outline-click N clicks row N (from 0).
//
//   editor_snapshot --autocomplete-status
//
// prints the auto-complete data source status that start-up leaves (autocomplete_status=TEXT).

#include "app/Session.h"
#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"
#include "editor/modEditor.h"
#include "language/frmEditorOutline.h"
#include "language/modColorSchemes.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace pennix;

namespace {

int Usage()
{
    std::cerr << "usage: editor_snapshot [--open FILE] [--size WxH] [--zoom-in N | --zoom-out N] "
                 "[--error-line N] [--type TEXT] [--outline [--outline-click N]] [--window] --out PNG\n";
    return 2;
}

bool ParseInt(const char* text, int& out)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!text[0] || *end || v < -1000000000L || v > 1000000000L) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);

    // The auto-complete status alone: the library load of start-up, on the real window's session.
    if (argc == 2 && std::string(argv[1]) == "--autocomplete-status") {
        const char* dir = std::getenv("PENNIX_APP_DIR");
        Session session(dir && *dir ? dir : QCoreApplication::applicationDirPath().toStdString(), "", MakeChildProcess);
        frmWireDiagram window(session, frmWireDiagram::Timers::Manual);
        window.Form_Load();
        session.autoComplete().pAutoComplete_Startup();
        std::cout << "autocomplete_status=" << session.autoComplete().pAutoComplete_GetStatus().text << "\n";
        return 0;
    }

    std::string openPath, outPath, typed;
    bool wholeWindow = false, outline = false;
    int outlineClick = -1;
    int width = 800, height = 600, zoomIn = 0, zoomOut = 0, errorLine = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--open" && hasValue) openPath = argv[++i];
        else if (arg == "--out" && hasValue) outPath = argv[++i];
        else if (arg == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1 || width > 10000 ||
                height > 10000)
                return Usage();
        } else if (arg == "--zoom-in" && hasValue) {
            if (!ParseInt(argv[++i], zoomIn)) return Usage();
        } else if (arg == "--zoom-out" && hasValue) {
            if (!ParseInt(argv[++i], zoomOut)) return Usage();
        } else if (arg == "--error-line" && hasValue) {
            if (!ParseInt(argv[++i], errorLine)) return Usage();
        } else if (arg == "--type" && hasValue) {
            typed = argv[++i];
        } else if (arg == "--outline") {
            outline = true;
        } else if (arg == "--outline-click" && hasValue) {
            if (!ParseInt(argv[++i], outlineClick) || outlineClick < 0) return Usage();
        } else if (arg == "--window") {
            wholeWindow = true;
        } else {
            return Usage();
        }
    }
    if (outPath.empty() || (zoomIn && zoomOut) || (outlineClick >= 0 && !outline)) return Usage();

    const char* appDirEnv = std::getenv("PENNIX_APP_DIR");
    const std::string appDir = appDirEnv && *appDirEnv ? appDirEnv : QCoreApplication::applicationDirPath().toStdString();

    // The real main window on its session, offscreen; its timers stay still, so nothing is written.
    Session session(appDir, "", MakeChildProcess);
    frmWireDiagram window(session, frmWireDiagram::Timers::Manual);
    window.Form_Load();
    window.show();
    modEditor& editor = window.editor();
    if (!openPath.empty() && editor.pEditor_OpenPath(openPath, modEditor::OpenSource::Drop) < 0) {
        std::cerr << "could not open " << openPath << "\n";
        return 1;
    }
    // Typed as key events into the window, as a user types: "\n" is Enter.
    for (const char c : typed) {
        const bool enter = c == '\n';
        const QString text = enter ? QStringLiteral("\r") : QString(QChar::fromLatin1(c));
        const int key = enter ? Qt::Key_Return : QChar::fromLatin1(c).toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&window, &release);
    }

    frmEditorOutline* outlineWindow = nullptr;
    if (outline) {
        window.pEditorPopUpReturn(PopUpItem::ShowOutline);
        outlineWindow = window.outlineWindow();
        if (!outlineWindow) {
            std::cerr << "the outline did not open\n";
            return 1;
        }
    }
    if (outlineClick >= 0) {
        QListWidget* list = outlineWindow->list();
        if (outlineClick >= list->count()) {
            std::cerr << "no outline row " << outlineClick << "\n";
            return 1;
        }
        QListWidgetItem* item = list->item(outlineClick);
        list->scrollToItem(item);
        const QPointF at = list->visualItemRect(item).center();
        const QPointF global = list->viewport()->mapToGlobal(at);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, global, Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(list->viewport(), &event);
        }
    }

    ctlEditorView& view = *window.view();
    if (!wholeWindow) view.resize(width, height);
    for (int i = 0; i < zoomIn; ++i) window.pMenuEvents(MenuCommand::ZoomIn, 0);
    for (int i = 0; i < zoomOut; ++i) window.pMenuEvents(MenuCommand::ZoomOut, 0);
    if (errorLine != 0) view.pHighlightLine(errorLine, ErrorFlag::Set);
    else view.pRefresh();

    QImage image;
    if (wholeWindow) {
        image = window.grab().toImage();
    } else {
        image = QImage(width, height, QImage::Format_RGB32);
        image.fill(QColor(32, 32, 32));
        QPainter p(&image);
        view.paintSurface(p, ctlEditorView::CaretDrawing::Shown);
    }
    if (!image.save(QString::fromStdString(outPath), "PNG")) {
        std::cerr << "could not write " << outPath << "\n";
        return 1;
    }

    const ViewLayout& l = view.layout();
    const clsEditorBox* doc = editor.pDocument();
    std::cout << "font_height=" << view.fontHeight() << "\n"
              << "char_width=" << l.charWidth << "\n"
              << "line_height=" << l.lineHeight << "\n"
              << "text_left=" << l.text.x << "\n"
              << "text_top=" << l.text.y << "\n"
              << "text_width=" << l.text.width << "\n"
              << "text_height=" << l.text.height << "\n"
              << "lines_in_view=" << l.linesInView << "\n"
              << "columns_in_view=" << l.columnsInView << "\n"
              << "first_visible_line=" << view.place().firstVisibleLine << "\n"
              << "caret_line=" << doc->pGetCaretLine() << "\n"
              << "caret_column=" << doc->pGetCaretColumn() << "\n"
              << "hbar=" << (l.hbarShown ? 1 : 0) << "\n"
              << "zoom_label=" << view.zoomLabel() << "\n";
    if (outlineWindow) {
        std::cout << "outline_header=" << outlineWindow->header()->text().toStdString() << "\n";
        for (int i = 0; i < outlineWindow->list()->count(); ++i)
            std::cout << "outline_entry=" << outlineWindow->list()->item(i)->text().toStdString() << "\n";
    }
    return 0;
}
