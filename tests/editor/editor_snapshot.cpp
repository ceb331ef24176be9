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
// --gap L:C moves the gap to line L, column C (from 0) by typing a character there and Backspace;
// --find TERM [--match-case] [--whole-word] [--mismatches N] [--steps SEQ] opens Find with Ctrl+F,
// sets the options, types TERM and then presses "Find Next" (n) and "Find Previous" (p) as SEQ
// says, printing find_status= and find_selection=start,length (text positions) after each.
//
//   editor_snapshot --autocomplete-status
//
// prints the auto-complete data source status that start-up leaves (autocomplete_status=TEXT).
// --menu opens that menu on the window as a user does (menu button, right-clicks) and prints each
// shown entry as "code|caption|enabled|checked" (menu bar captions as "Title/Item/Sub-item").

#include "app/Session.h"
#include "app/frmWireDiagram.h"
#include "editor/ctlEditorView.h"
#include "editor/frmFind.h"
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
#include "ui/ctlButtonGroup.h"
#include "support/ToolArgs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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
                 "[--error-line N] [--type TEXT] [--outline [--outline-click N]] [--gap L:C] "
                 "[--find TERM [--match-case] [--whole-word] [--mismatches N] [--steps SEQ]] [--window] --out PNG\n"
                 "       editor_snapshot [--open FILE] [--type TEXT] --menu bar|editor|tab|frame|terminal\n"
                 "       editor_snapshot --autocomplete-status\n";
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

using test::ParseInt;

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

    // Find and the gap: taken out of the arguments here, carried out once the window stands.
    std::string gapAt, findTerm, findSteps;
    bool findOn = false, findCase = false, findWhole = false;
    int findMismatches = 0;
    {
        int kept = 1;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            const bool hasValue = i + 1 < argc;
            if (arg == "--gap" && hasValue) gapAt = argv[++i];
            else if (arg == "--find" && hasValue) findOn = true, findTerm = argv[++i];
            else if (arg == "--match-case") findCase = true;
            else if (arg == "--whole-word") findWhole = true;
            else if (arg == "--mismatches" && hasValue) {
                if (!ParseInt(argv[++i], findMismatches) || findMismatches < 0 || findMismatches > 3) return Usage();
            } else if (arg == "--steps" && hasValue) {
                findSteps = argv[++i];
                if (findSteps.find_first_not_of("np") != std::string::npos) return Usage();
            } else argv[kept++] = argv[i];
        }
        argc = kept;
        if (!findOn && (findCase || findWhole || findMismatches || !findSteps.empty())) return Usage();
    }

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
        const int key = enter ? static_cast<int>(Qt::Key_Return) : QChar::fromLatin1(c).toUpper().unicode();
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

    // The gap, then Find, through the real window's keys and controls.
    auto sendKey = [](QWidget& to, int key, Qt::KeyboardModifiers mods, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(&to, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(&to, &release);
    };
    if (!gapAt.empty()) {
        int line = 0, column = 0;
        clsEditorBox* doc = editor.pDocument();
        if (std::sscanf(gapAt.c_str(), "%d:%d", &line, &column) != 2 || line < 0 || column < 0 || !doc) return Usage();
        doc->pClearSelection();
        doc->pSetCaretPtr(doc->pGetPosFromLineCol(line, column));
        sendKey(window, Qt::Key_X, Qt::NoModifier, "x");
        sendKey(window, Qt::Key_Backspace, Qt::NoModifier, "\b");
        std::cout << "gap_ptr=" << doc->pGetGapPtr() << "\n";
    }
    if (findOn) {
        sendKey(window, Qt::Key_F, Qt::ControlModifier, QString());
        frmFind* find = window.findWindow();
        if (!find || !find->isVisible()) {
            std::cerr << "Find did not open\n";
            return 1;
        }
        find->matchCaseBox()->setChecked(findCase);
        find->wholeWordBox()->setChecked(findWhole);
        find->mismatchList()->setCurrentIndex(findMismatches);
        QLineEdit* term = find->termBox()->lineEdit();
        term->selectAll();
        for (const char c : findTerm) sendKey(*term, QChar::fromLatin1(c).toUpper().unicode(), Qt::NoModifier, QString(QChar::fromLatin1(c)));
        auto report = [&] {
            const clsEditorBox* doc = editor.pDocument();
            const int start = doc->pGetSlctStartPtr();
            const int textStart = start <= doc->pGetGapPtr() ? start : start - (doc->pGetPstGapPtr() - doc->pGetGapPtr());
            std::cout << "find_status=" << find->statusBox()->text().toStdString() << "\n"
                      << "find_selection=" << (doc->pGetSelectedCharCnt() ? textStart : -1) << ","
                      << doc->pGetSelectedCharCnt() << "\n";
        };
        report();
        for (const char step : findSteps) {
            ctlButtonGroup& row = *find->buttons();
            const ButtonRecord& b = row.rules().button(step == 'n' ? 0 : 1);
            const QPointF at(b.x + b.width / 2, b.y + b.height / 2);
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, at, row.mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(&row, &event);
            }
            report();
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
