// editor_snapshot: draws the editor surface offscreen and saves it as a PNG, printing its geometry.
//
//   editor_snapshot [--open FILE] [--size WxH] [--zoom-in N | --zoom-out N] [--error-line N] --out PNG
//
// The program folder (Pennix.ini) comes from PENNIX_APP_DIR. The file opens through the document
// table as the main window opens it.

#include "editor/ctlEditorView.h"
#include "editor/modEditor.h"
#include "language/modColorSchemes.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

using namespace pennix;

namespace {

// The main window's side of the document table, reduced to what opening a file needs.
struct SnapshotHost final : EditorHost {
    std::string appFolder;
    void SetCaption(const std::string&) override {}
    void FileTabTask(TabTask, int, const std::string&) override {}
    void RaiseMessage(MessageId number, const std::string& insert) override
    {
        std::cerr << "message " << static_cast<int>(number) << ": " << insert << "\n";
    }
    void ShowFileOpenAlready() override {}
    void ArmUploadError() override {}
    void Notice(const std::string& headline, const std::string& text) override
    {
        std::cerr << headline << ": " << text << "\n";
    }
    std::optional<std::string> AskOpenPath(const std::string&, const std::string&, const std::vector<EditorFileFilter>&,
                                           int&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> AskSavePath(const std::string&, const std::string&, const std::string&,
                                           const std::vector<EditorFileFilter>&) override
    {
        return std::nullopt;
    }
    std::string FolderLookup(int) override { return appFolder; }
    void RecentFileAdd(const std::string&) override {}
    void WriteSettings(std::uint32_t) override {}
    void ModeChanged(int) override {}
};

int Usage()
{
    std::cerr << "usage: editor_snapshot [--open FILE] [--size WxH] [--zoom-in N | --zoom-out N] "
                 "[--error-line N] --out PNG\n";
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

    std::string openPath, outPath;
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
        } else {
            return Usage();
        }
    }
    if (outPath.empty() || (zoomIn && zoomOut)) return Usage();

    const char* appDirEnv = std::getenv("PENNIX_APP_DIR");
    const std::string appDir = appDirEnv && *appDirEnv ? appDirEnv : QCoreApplication::applicationDirPath().toStdString();

    Settings settings;
    modIniFileJX ini(settings);
    ini.IniFileLoad(appDir, "");
    modColorSchemes schemes(settings);
    schemes.pEditorSyntaxColor_LoadScheme(settings.Editor.ColorScheme);

    SnapshotHost host;
    host.appFolder = appDir;
    modEditor editor(settings, host, "");
    editor.pEditor_Init();
    if (!openPath.empty() && editor.pEditor_OpenPath(openPath, modEditor::OpenSource::Drop) < 0) {
        std::cerr << "could not open " << openPath << "\n";
        return 1;
    }

    ctlEditorView view;
    view.setSettings(settings);
    view.setColors(schemes.currentColors());
    view.resize(width, height);
    view.setDocument(editor.pDocument());
    for (int i = 0; i < zoomIn; ++i) view.pZoomIn();
    for (int i = 0; i < zoomOut; ++i) view.pZoomOut();
    if (errorLine != 0) view.pHighlightLine(errorLine, ErrorFlag::Set);
    else view.pRefresh();
    view.setStatus(editor.pEditor_StatusTexts(view.zoomLabel()));

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(32, 32, 32));
    {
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
    return 0;
}
