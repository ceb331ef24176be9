// The main window hosts auto-complete: the pop-up delay timer, the list and information windows at
// the editor view's pixels, the insertion into the active document, the cancelling click in the
// text, and Preferences' library file choice.
#include "app/frmWireDiagram.h"

#include "editor/ctlEditorView.h"
#include "language/frmAutoComplete.h"
#include "platform/FileDialogs.h"
#include "settings/frmPreferences.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>

namespace pennix {

namespace {
// The windows open this far below the point they are given.
constexpr int kBelowPoint = 10;
}  // namespace

class frmWireDiagram::AutoCompleteHost final : public QObject, public AutoCompleteWindows {
public:
    explicit AutoCompleteHost(frmWireDiagram& main) : QObject(&main), main_(main)
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { main_.tmrAutoComplete_Timer(); });
    }
    ~AutoCompleteHost() override { main_.session().autoComplete().setWindows(nullptr); }

    void AutoCompleteTimerSet(int intervalMs) override
    {
        if (intervalMs <= 0)
            timer_.stop();
        else
            timer_.start(intervalMs);
    }

    void AutoCompleteShowList(int x, int y) override
    {
        if (!list_) {
            list_ = new frmAutoComplete(main_.session().autoComplete(),
                                        [this](const std::string& name) { Insert(name); }, &main_);
        }
        QWidget* surface = main_.view_ != nullptr ? static_cast<QWidget*>(main_.view_) : &main_;
        list_->pShow(surface->mapToGlobal(QPoint(x, y + kBelowPoint)));
        mainAt_ = main_.pos();
    }

    void AutoCompleteCloseAll() override
    {
        if (list_) list_->pCloseAll();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A click in the text puts the caret elsewhere: a pending list would open at the old place.
        if (watched == main_.view_ && event->type() == QEvent::MouseButtonPress) main_.session_.pAutoCompleteCancel();
        // The list keeps its offset from the main window (the information window follows the list).
        if (watched == &main_ && event->type() == QEvent::Move) {
            if (list_ && list_->isVisible()) list_->move(list_->pos() + main_.pos() - mainAt_);
            mainAt_ = main_.pos();
        }
        return QObject::eventFilter(watched, event);
    }

    QTimer timer_;
    QPointer<frmAutoComplete> list_;
    QPoint mainAt_;

private:
    void Insert(const std::string& name)
    {
        if (clsEditorBox* doc = main_.editor().pDocument()) {
            {
                const clsEditorBox::ChangeBatch batch(*doc);
                doc->pInsertText(name);
            }
            main_.editor().pEditor_Edited();
        }
        main_.raise();
        main_.activateWindow();
        main_.setFocus();
    }

    frmWireDiagram& main_;
};

void frmWireDiagram::SetUpAutoComplete()
{
    if (autoComplete_ != nullptr) return;
    autoComplete_ = new AutoCompleteHost(*this);
    session_.autoComplete().setWindows(autoComplete_);
    if (view_ != nullptr) view_->installEventFilter(autoComplete_);
    installEventFilter(autoComplete_);
}

frmAutoComplete* frmWireDiagram::autoCompleteWindow() const
{
    return autoComplete_ != nullptr ? autoComplete_->list_.data() : nullptr;
}

const QTimer& frmWireDiagram::autoCompleteTimer() const
{
    static const QTimer none;
    return autoComplete_ != nullptr ? autoComplete_->timer_ : none;
}

void frmWireDiagram::pAutoCompleteTimerSet(int intervalMs)
{
    if (autoComplete_ != nullptr) autoComplete_->AutoCompleteTimerSet(intervalMs);
}

void frmWireDiagram::ShowAutoCompleteRemembered()
{
    session_.autoComplete().pAutoComplete_ShowRemembered();
}

int frmWireDiagram::pAutoCompleteOpenFile(QWidget* owner)
{
    // The folder of the file in use, else the program's own, where our library file is installed.
    const std::string current = settings().AutoComplete.File;
    const QString start = current.empty() ? QCoreApplication::applicationDirPath()
                                          : QFileInfo(QString::fromStdString(current)).absolutePath();
    const std::string folder = start.toStdString();
    std::string path;
    if (fileDialogs().FileOpenDialog(owner != nullptr ? owner : this, "Open AutoComplete File", folder,
                                     {{"Text File (*.txt)", "*.txt"}}, nullptr, path) != 0)
        return 0;
    modAutoComplete& library = session_.autoComplete();
    const int result = library.pAutoComplete_LoadFile(path);
    if (prefs_) {
        prefs_->pSetAutoCompleteFile(path);
        const AutoCompleteStatus status = library.pAutoComplete_GetStatus();
        prefs_->pSetAutoCompleteStatus(status.text, status.colour);
    }
    return result;
}

}  // namespace pennix
