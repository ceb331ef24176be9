// The main window hosts "G-Code Tool Paths": Run in G-code mode and the frame pop-up open it, and
// a parse's first error goes through the error display as a traceback's does: the error sound, the
// marked line, the "G-Code Error" message window with the next headline, the red pop-up.
#include "app/frmWireDiagram.h"

#include "editor/ctlEditorView.h"
#include "gcode/frmGCodeToolpaths.h"
#include "gcode/modGCodeErrors.h"
#include "run/ctlCodeErrorDisplay.h"

namespace pennix {
namespace {

class ToolpathErrorWindow final : public GCodeErrorWindow {
public:
    explicit ToolpathErrorWindow(frmWireDiagram& main) : main_(main) {}
    ~ToolpathErrorWindow() override { main_.session().gcode().SetErrorWindow(nullptr); }

    void ShowFirstGCodeError(const GCodeError& error) override
    {
        Session& session = main_.session();
        ctlCodeErrorDisplay* display = main_.errorDisplay();
        ctlEditorView* view = main_.view();
        if (!display || !view) return;
        session.pMarkErrorLine(error.line);
        const char* headline = session.pErrorDecoding_GetHeadline();
        display->ErrorSound();
        const QString text = QString::fromLatin1(error.text.data(), static_cast<qsizetype>(error.text.size()));
        const ErrorLinePos at = view->pGetErrorLinePos();
        const QPoint line = view->mapTo(&main_, QPoint(at.rightX, at.bottomY));
        display->pShowErrorMessageForCode(line.x() + 20, line.y() + 40, true, QStringLiteral("G-Code Error"),
                                          QString::fromLatin1(headline), text);
        display->pShowErrorPopup(line.x() + 20, line.y() + 2, text);
    }

private:
    frmWireDiagram& main_;
};

}  // namespace

frmGCodeToolpaths* frmWireDiagram::toolpathWindow() const
{
    return toolpath_;
}

void frmWireDiagram::pShowGCodeToolpathView()
{
    if (!session_.started()) return;
    if (!gcodeErrors_) {
        gcodeErrors_ = std::make_unique<ToolpathErrorWindow>(*this);
        session_.gcode().SetErrorWindow(gcodeErrors_.get());
    }
    if (!toolpath_) {
        frmGCodeToolpaths::Hooks hooks;
        hooks.parse = [this] {
            // An earlier error's mark and windows go, as at any run; the parse shows its own.
            session_.pCloseErrorDisplay();
            session_.GCodeParseActive();
        };
        hooks.fileName = [this] {
            const clsEditorBox* doc = editor().pDocument();
            return doc ? doc->pGetFileName() : std::string();
        };
        hooks.writeSettings = [this](std::uint32_t flags) { session_.pWriteSettings(flags); };
        hooks.help = [this](int helpType, int left, int top) { session_.pShowHelp(helpType, "", left, top); };
        hooks.tone = [this](int frequencyHz, int durationMs) { session_.pWoSound_PlayTone(frequencyHz, durationMs); };
        toolpath_ = new frmGCodeToolpaths(settings(), session_.gcode().result(), std::move(hooks), this);
    }
    toolpath_->pShow(this);
}

}  // namespace pennix
