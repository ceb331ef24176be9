#pragma once
// "Serial Connection": pick the board's port from the list of this machine's ports (or type its
// number), connect and disconnect, and read the connection's message log. The window shows what the
// session's connection holds and turns clicks into its requests; hiding it leaves the connection
// running.

#include "serial/modCommManager.h"
#include "serial/modDevInfo.h"

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace pennix {

struct Settings;
class ctlButtonGroup;
class ctlFormStyle;

class frmComm final : public QWidget, public CommView {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    static constexpr int kLogWidth = 880;
    static constexpr int kHeight = 268;
    static constexpr const char* kHelpCaption = "Chip/Hardware Connection";

    struct Hooks {
        std::function<std::vector<PortEntry>()> listPorts;  // this machine's ports
        std::function<void()> openDeviceManager;            // "Open Device Manager"
        // The help pop-up: caption, text, screen point.
        std::function<void(const std::string&, const std::string&, int, int)> helpPopUp;
    };

    // Registers itself as `comm`'s view; `comm` and `settings` must outlive the window.
    frmComm(modCommManager& comm, const Settings& settings, Hooks hooks, QWidget* parent = nullptr);
    ~frmComm() override;

    // Shows the window; with an offset above 0 it goes to `owner`'s corner plus the offsets. The
    // port list fills again on the connection's 6th and 12th tick.
    void pShow(QWidget* owner, int left, int top);
    // The help text in the help pop-up (also the frame's help button).
    void pPopUpBalloonHelp();
    // The troubleshooting text the help shows.
    static std::string HelpText();

    // CommView
    void CommChanged() override;
    void CommPortListDue(bool first) override;

    // Fills the port list (Refresh).
    void FillPortList();
    // The list's lines as the connection reads them ("COMn", a tab, the name).
    QStringList listLines() const;
    bool logShown() const { return width() >= kLogWidth; }

    ctlButtonGroup* bottomButtons() const { return bottom_; }
    ctlButtonGroup* portButtons() const { return portButtons_; }
    ctlButtonGroup* panelButtons() const { return panelButtons_; }
    ctlButtonGroup* openButton() const { return openButton_; }
    ctlButtonGroup* clearLogButton() const { return clearLog_; }
    QWidget* portListPanel() const { return panel_; }
    QTreeWidget* portList() const { return list_; }
    QLineEdit* portEntry() const { return entry_; }
    QPlainTextEdit* logBox() const { return log_; }
    QLabel* portLabel() const { return portLabel_; }
    QLabel* statusLabel() const { return status_; }
    QLabel* openCountLabel() const { return openCount_; }
    ctlFormStyle* frame() const { return frame_; }

private:
    void BottomButton(int index);
    void PortButton(int index);
    void ItemClicked(QTreeWidgetItem* item);
    void TypedOpen();
    void ShowPanel();
    void ToggleLog();

    modCommManager& comm_;
    const Settings& settings_;
    Hooks hooks_;
    ctlFormStyle* frame_ = nullptr;
    ctlButtonGroup* bottom_ = nullptr;
    ctlButtonGroup* portButtons_ = nullptr;
    ctlButtonGroup* panelButtons_ = nullptr;
    ctlButtonGroup* openButton_ = nullptr;
    ctlButtonGroup* clearLog_ = nullptr;
    QWidget* panel_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLineEdit* entry_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QLabel* portLabel_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* openCount_ = nullptr;
};

}  // namespace pennix
