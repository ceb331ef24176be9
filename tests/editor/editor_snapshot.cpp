// editor_snapshot: builds the real main window offscreen on its session, draws the editor surface
// (or, with --window, the whole window) and saves it as a PNG, printing the surface's geometry.
//
//   editor_snapshot [--open FILE] [--size WxH] [--zoom-in N | --zoom-out N] [--error-line N]
//                   [--type TEXT] [--outline [--outline-click N]] [--window] --out PNG
//   editor_snapshot [--open FILE] [--type TEXT] --menu bar|editor|tab|frame|terminal
//
// The program folder (Pennix.ini) comes from PENNIX_APP_DIR. The file opens through the document
// table as the main window opens it; --type sends TEXT to the window as key events ("\n" is Enter).
// --outline opens the Outline window from the editor pop-up's item and prints its header and rows
// as shown (outline_header=, one outline_entry= per row); --outline-click N clicks row N (from 0).
// --menu opens that menu on the window as a user does (menu button, right-clicks) and prints each
// shown entry as "code|caption|enabled|checked" (menu bar captions as "Title/Item/Sub-item").

#include "app/Session.h"
#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"
#include "editor/modEditor.h"
#include "language/frmEditorOutline.h"
#include "run/frmTerminal.h"
#include "ui/ctlFormStyle.h"
#include "ui/ctlTabGroup.h"
#include "ui/frmMenu.h"
#include "ui/frmPopUpMenu.h"
#include "language/modColorSchemes.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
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
                 "[--error-line N] [--type TEXT] [--outline [--outline-click N]] [--window] --out PNG\n"
                 "       editor_snapshot [--open FILE] [--type TEXT] --menu bar|editor|tab|frame|terminal\n";
    return 2;
}

void RightClick(QWidget& target, QPoint at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), QPointF(target.mapToGlobal(at)), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }
}

void PrintMenu(const QMenu& menu, const QString& path)
{
    for (const QAction* a : menu.actions()) {
        if (!a->isVisible()) continue;
        const QString caption = a->isSeparator() ? QStringLiteral("-") : a->text().section('\t', 0, 0);
        const QString code = a->isSeparator() ? QStringLiteral("1") : a->menu() ? QStringLiteral("+") : a->data().toString();
        std::cout << code.toStdString() << '|' << (path + caption).toStdString() << '|' << a->isEnabled() << '|'
                  << a->isChecked() << "\n";
        if (a->menu()) PrintMenu(*a->menu(), path + caption + "/");
    }
}

// Opens a menu as a user does and prints its shown entries; 1 when it did not open.
int ShowMenu(frmWireDiagram& window, const std::string& which)
{
    if (which == "bar") {
        window.pShowMenuBar();
        frmMenu* bar = window.menuBarWindow();
        if (!bar) return 1;
        for (const QAction* title : bar->menuBar()->actions()) PrintMenu(*title->menu(), title->text() + "/");
        return 0;
    }
    const frmPopUpMenu* menu = nullptr;
    if (which == "editor") {
        RightClick(*window.view(), QPoint(60, 60));
        menu = window.popUpMenu();
    } else if (which == "tab") {
        const TabBox& box = window.tabStrip()->rules().boxes().at(0);
        RightClick(*window.tabStrip(), QPoint(box.x + 20, 10));
        menu = window.popUpMenu();
    } else if (which == "frame") {
        RightClick(*window.frame(), QPoint(300, 8));
        menu = window.popUpMenu();
    } else if (which == "terminal") {
        window.pTerminalShow();
        RightClick(*window.terminal(), QPoint(40, 60));
        menu = window.terminal()->popUpMenu();
    }
    if (!menu || !menu->isVisible()) return 1;
    for (const QAction* a : menu->actions())
        if (a->isVisible())
            std::cout << a->data().toInt() << '|' << (a->isSeparator() ? "-" : a->text().toStdString()) << '|'
                      << a->isEnabled() << '|' << a->isChecked() << "\n";
    return 0;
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

    std::string openPath, outPath, typed, menu;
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
        } else if (arg == "--menu" && hasValue) {
            menu = argv[++i];
            if (menu != "bar" && menu != "editor" && menu != "tab" && menu != "frame" && menu != "terminal") return Usage();
        } else if (arg == "--window") {
            wholeWindow = true;
        } else {
            return Usage();
        }
    }
    if ((outPath.empty() && menu.empty()) || (zoomIn && zoomOut) || (outlineClick >= 0 && !outline)) return Usage();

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

    if (!menu.empty()) {
        if (ShowMenu(window, menu) == 0) return 0;
        std::cerr << "the " << menu << " menu did not open\n";
        return 1;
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
