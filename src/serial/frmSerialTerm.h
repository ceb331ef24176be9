#pragma once
// The "Serial Monitor/Terminal" window: received bytes as messages in the chosen format, the sent
// lines, a send line, and a setup panel whose every change is stored in [Serial Monitor] at once.
// The port belongs to the connection manager; the window reaches it only through its Hooks, and
// the manager reaches the window through pAddRxData, pTimerTic and pUpdateCommState while it is
// loaded (from pShow until the close box).

#include "serial/modSerialMonitor.h"

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace pennix {

class ctlButtonGroup;
class ctlFormStyle;
struct Settings;

class frmSerialTerm final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 630;
    static constexpr int kHeight = 476;
    static constexpr int kMinWidth = 450;
    static constexpr int kMaxWidth = 1600;
    static constexpr int kMinHeight = 300;
    static constexpr int kMaxHeight = 1000;
    static constexpr int kPortRefreshMs = 1000;
    static constexpr int kSendLineMax = 1024;

    // The port's name and rate as the status box shows them.
    struct PortStatus {
        std::string name;
        int baud = 0;
    };

    // What the window asks of the rest of the program. An unset hook does nothing (a write without
    // one fails with "no port open").
    struct Hooks {
        std::function<void(QWidget* owner)> showConnection;                     // "Select Port": owned by the monitor
        std::function<void(bool open)> connect;                                 // "Open" / "Close"
        std::function<void(int rate)> baudChange;                               // the user chose a rate
        std::function<PortStatus()> portStatus;
        // Writes the bytes; returns the count accepted, or -1 with the reason in `reason`.
        std::function<std::int64_t(const std::uint8_t* bytes, int count, std::string& reason)> write;
        // The window loaded (true: the ring starts afresh and ticks may come) or unloaded (false).
        std::function<void(bool loaded)> loaded;
        std::function<void(std::uint32_t sections)> writeSettings;
        std::function<void(const std::string& caption, const std::string& text, int left, int top)> showHelpPopUp;
    };

    frmSerialTerm(Settings& settings, Hooks hooks, QWidget* parent = nullptr, MonitorClock clock = SystemMonitorClock());
    ~frmSerialTerm() override;

    // Loads (the first time after each unload) and shows the window owned by `owner`, kept on top.
    void pShow(QWidget* owner);
    // The manager's hand-over of new ring bytes (see modSerialMonitorRx::pAddRxData).
    int pAddRxData(const std::uint8_t* DataBfr, int BfrSize, int& ioBfrPtrOut, int DataCnt);
    // The manager's tick: flushes a partly collected message.
    void pTimerTic();
    // Enables "Open" and "Close".
    void pUpdateCommState(bool EnableOpen, bool EnableClose);
    // The close box: the port is closed and the window stops taking bytes.
    void Unload();

    bool loaded() const { return loaded_; }
    const MonitorOptions& options() const { return options_; }
    const modSerialMonitorRx& receiver() const { return rx_; }

    // Controls, for tests.
    ctlFormStyle* frame() const { return frame_; }
    ctlButtonGroup* portRow() const { return portRow_; }
    ctlButtonGroup* bottomRow() const { return bottomRow_; }
    ctlButtonGroup* sendButton() const { return sendBtn_; }
    ctlButtonGroup* goButton() const { return goBtn_; }
    ctlButtonGroup* setupButtons() const { return setupRow_; }
    QPlainTextEdit* rxBox() const { return txtRxData_; }
    QPlainTextEdit* txBox() const { return txtTxData_; }
    QLineEdit* sendLine() const { return txtTxDataEntry_; }
    QLineEdit* rxBytesBox() const { return txtRxBytes_; }
    QLineEdit* rxMsgsBox() const { return txtRxMsgs_; }
    QLabel* portLabel() const { return lblPort_; }
    QLabel* baudLabel() const { return lblBaud_; }
    QLabel* headerStrip() const { return header_; }
    QCheckBox* pauseBox() const { return chkPause_; }
    QCheckBox* sendOnEnterBox() const { return chkSendOnEnter_; }
    QFrame* setupPanel() const { return setup_; }
    QComboBox* layoutList() const { return cboLayout_; }
    QComboBox* baudList() const { return cboBaud_; }
    QComboBox* formatList() const { return cboFormat_; }
    QComboBox* termList() const { return cboTerm_; }
    QComboBox* stampList() const { return cboStamp_; }
    QComboBox* txTermList() const { return cboTxTerm_; }
    QComboBox* translationList() const { return cboTrans_; }
    QComboBox* testList() const { return cboTest_; }
    QComboBox* rxColourList() const { return cboRxColors_; }
    QComboBox* txColourList() const { return cboTxColors_; }
    // The 1000 ms port refresh; public so tests can drive it.
    void tmrPort_Timer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load();
    void ShowOptions();
    void OptionChanged();
    void BaudChosen(int index);
    void SetDefaults();
    void ApplyOptions();
    void Relayout();
    void Deliver();
    void AppendRx(const std::string& text);
    void Send(bool fromEnter);
    void ClearAll();
    void RunTest();
    void ShowHelp();
    void ToggleSetup();

    Settings& settings_;
    Hooks hooks_;
    modSerialMonitorRx rx_;
    MonitorOptions options_;
    bool loaded_ = false;
    QTimer portTimer_;

    ctlFormStyle* frame_ = nullptr;
    ctlButtonGroup* portRow_ = nullptr;
    QLabel* lblPortCaption_ = nullptr;
    QLabel* lblPort_ = nullptr;
    QLabel* lblBaudCaption_ = nullptr;
    QLabel* lblBaud_ = nullptr;
    QLabel* lblRxBytes_ = nullptr;
    QLineEdit* txtRxBytes_ = nullptr;
    QLabel* lblRxMsgs_ = nullptr;
    QLineEdit* txtRxMsgs_ = nullptr;
    QCheckBox* chkPause_ = nullptr;
    QCheckBox* chkAutoDisconnect_ = nullptr;
    QLabel* header_ = nullptr;
    QWidget* rxStrip_ = nullptr;
    QWidget* txStrip_ = nullptr;
    QPlainTextEdit* txtRxData_ = nullptr;
    QPlainTextEdit* txtTxData_ = nullptr;
    QLineEdit* txtTxDataEntry_ = nullptr;
    ctlButtonGroup* sendBtn_ = nullptr;
    ctlButtonGroup* bottomRow_ = nullptr;
    QLabel* lblLayout_ = nullptr;
    QComboBox* cboLayout_ = nullptr;
    QFrame* setup_ = nullptr;
    QComboBox* cboBaud_ = nullptr;
    QComboBox* cboFormat_ = nullptr;
    QComboBox* cboTerm_ = nullptr;
    QComboBox* cboStamp_ = nullptr;
    QComboBox* cboTxTerm_ = nullptr;
    QCheckBox* chkSendOnEnter_ = nullptr;
    QComboBox* cboTrans_ = nullptr;
    QComboBox* cboTest_ = nullptr;
    ctlButtonGroup* goBtn_ = nullptr;
    QComboBox* cboRxColors_ = nullptr;
    QComboBox* cboTxColors_ = nullptr;
    ctlButtonGroup* setupRow_ = nullptr;
};

}  // namespace pennix
