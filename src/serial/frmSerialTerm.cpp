/*
 * Runs the "Serial Monitor/Terminal" window: received bytes go through the rx_ parser into the Rx
 * box, typed lines are turned into bytes and written through hooks, and a setup panel edits the
 * monitor options kept in Settings. The constructor only builds widgets; pShow loads the options
 * and starts a timer that polls the port's name and baud, and Unload (the close box) stops it and
 * closes the port through the hooks. Incoming data arrives by pAddRxData and pTimerTic, both of
 * which hand the parser's output to Deliver. Every user change in the setup lists goes through
 * OptionChanged, which stores the options, asks for the settings section to be written and
 * re-applies them, including the box layout done in Relayout.
 */
#include "serial/frmSerialTerm.h"

#include "serial/modComm.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace pennix {

namespace {

constexpr int kTop = 24;          // under the drawn title bar
constexpr int kEdge = 6;
constexpr int kRowHeight = 21;
constexpr int kStripWidth = 16;
constexpr int kSendHeight = 22;
constexpr int kSendButtonWidth = 56;
constexpr int kSetupWidth = 540;
constexpr int kSetupHeight = 340;
const QColor kWindowBack(0xE8, 0xE8, 0xE8);

// The narrow caption strip beside a box: written upwards when the strip is taller than wide.
class CaptionStrip final : public QWidget {
public:
    CaptionStrip(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {}

protected:
    // When taller than wide the painter is moved to the bottom-left corner and turned a quarter
    // turn anticlockwise, so the text reads bottom to top; the drawing rectangle then has the
    // strip's height as its width, e.g. a 16×200 strip gets a 200×16 text area.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xD0, 0xD0, 0xD0));
        p.setPen(Qt::black);
        if (height() > width()) {
            p.translate(0, height());
            p.rotate(-90);
            p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text_);
        } else {
            p.drawText(rect(), Qt::AlignCenter, text_);
        }
    }

private:
    QString text_;
};

QString Latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QComboBox* MakeList(QWidget* parent, const std::vector<std::string>& texts, const char* name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    for (const std::string& t : texts) list->addItem(Latin1(t));
    return list;
}

// Unlike the connection window's helper this sets no position: callers place each row later with
// pSetPos or a layout; each button gets a 4-pixel gap.
ButtonGroupSetup Row(std::initializer_list<std::pair<const char*, int>> buttons)
{
    ButtonGroupSetup setup;
    setup.Count = static_cast<int>(buttons.size());
    int i = 0;
    for (const auto& [caption, width] : buttons) {
        setup.Caption[static_cast<std::size_t>(i)] = caption;
        setup.Width[static_cast<std::size_t>(i)] = width;
        setup.Gap[static_cast<std::size_t>(i)] = 4;
        ++i;
    }
    setup.HeightClass = 1;
    return setup;
}

void SetColours(QWidget* w, int option)
{
    // A stored option outside 0..7 falls back to the nearest end of that range instead of indexing
    // past it.
    const MonitorColours& c = ColourOptions()[static_cast<std::size_t>(std::clamp(option, 0, 7))];
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor::fromRgb(c.background));
    p.setColor(QPalette::Text, QColor::fromRgb(c.text));
    w->setPalette(p);
}

// The last character position of a plain text box (its length in characters).
int BoxLength(const QPlainTextEdit* box)
{
    // The document always counts one closing paragraph separator, hence the -1: an empty box has a
    // count of 1 and a length of 0.
    return std::max(0, box->document()->characterCount() - 1);
}

}  // namespace

frmSerialTerm::frmSerialTerm(Settings& settings, Hooks hooks, QWidget* parent, MonitorClock clock)
    : QWidget(parent, Qt::Window), settings_(settings), hooks_(std::move(hooks)), rx_(std::move(clock))
{
    setObjectName("frmSerialTerm");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kWindowBack);
    setPalette(pal);

    frame_ = new ctlFormStyle(this);
    frame_->setuCaption("Serial Monitor/Terminal");
    frame_->setuHelpButton(true);
    frame_->setuMinimizeButton(true);
    frame_->setuMaximizeButton(false);
    frame_->setuStayOnTopButton(false);
    frame_->setuResizable(true);
    frame_->setuStayOpenOnClose(true);
    frame_->pRefresh();
    frame_->pUpdateSizeLimits(kMinWidth, kMaxWidth, kMinHeight, kMaxHeight);
    // Unlike the connection window, closing here unloads: the port is closed and the poll timer
    // stopped.
    connect(frame_, &ctlFormStyle::CloseRequest, this, &frmSerialTerm::Unload);
    connect(frame_, &ctlFormStyle::HelpShow, this, &frmSerialTerm::ShowHelp);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    portRow_ = new ctlButtonGroup(this);
    portRow_->setObjectName("portRow");
    portRow_->pSetReturnFocusWnd(this);
    portRow_->pSetBtnGrpProps(Row({{"Select Port", 76}, {"Open", 46}, {"Close", 46}}));
    connect(portRow_, &ctlButtonGroup::BtnClick, this, [this](int index) {
        if (index == 0) {
            // Button 0 opens the connection window through the hook; button 1 opens the port and
            // button 2 closes it.
            if (hooks_.showConnection) hooks_.showConnection(this);
        } else if (hooks_.connect) {
            hooks_.connect(index == 1);
        }
    });

    lblPortCaption_ = new QLabel("Port:", this);
    lblPort_ = new QLabel(this);
    lblPort_->setObjectName("lblPort");
    lblBaudCaption_ = new QLabel("Baud:", this);
    lblBaud_ = new QLabel(this);
    lblBaud_->setObjectName("lblBaud");
    lblRxBytes_ = new QLabel("Rx Bytes:", this);
    txtRxBytes_ = new QLineEdit("0", this);
    txtRxBytes_->setObjectName("txtRxBytes");
    lblRxMsgs_ = new QLabel("Rx Msgs:", this);
    txtRxMsgs_ = new QLineEdit("0", this);
    txtRxMsgs_->setObjectName("txtRxMsgs");
    for (QLineEdit* box : {txtRxBytes_, txtRxMsgs_}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    chkPause_ = new QCheckBox("Pause", this);
    chkPause_->setObjectName("chkPause");
    // Shown and read; closing the port on focus loss is a feature of another system's driver.
    chkAutoDisconnect_ = new QCheckBox("Auto Disconnect (Windows only)", this);

    header_ = new QLabel(this);
    header_->setObjectName("rxHeader");
    header_->setFont(fixed);
    rxStrip_ = new CaptionStrip("Received (Rx) Data", this);
    txStrip_ = new CaptionStrip("Transmitted (Tx) Data", this);

    txtRxData_ = new QPlainTextEdit(this);
    txtRxData_->setObjectName("txtRxData");
    txtRxData_->setReadOnly(true);
    // Read-only but still selectable, so received text can be copied.
    txtRxData_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtTxData_ = new QPlainTextEdit(this);
    txtTxData_->setObjectName("txtTxData");
    for (QPlainTextEdit* box : {txtRxData_, txtTxData_}) {
        box->setUndoRedoEnabled(false);  // an undo stack of every append would grow without bound
        box->setFont(fixed);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    txtTxDataEntry_ = new QLineEdit(this);
    txtTxDataEntry_->setObjectName("txtTxDataEntry");
    txtTxDataEntry_->setMaxLength(kSendLineMax);
    txtTxDataEntry_->setFont(fixed);
    // Enter in the send line is caught in eventFilter before the line edit sees it.
    txtTxDataEntry_->installEventFilter(this);
    sendBtn_ = new ctlButtonGroup(this);
    sendBtn_->setObjectName("sendButton");
    sendBtn_->pSetReturnFocusWnd(txtTxDataEntry_);
    sendBtn_->pSetBtnGrpProps(Row({{"Send", kSendButtonWidth}}));
    connect(sendBtn_, &ctlButtonGroup::BtnClick, this, [this](int) { Send(false); });

    bottomRow_ = new ctlButtonGroup(this);
    bottomRow_->setObjectName("bottomRow");
    bottomRow_->pSetReturnFocusWnd(this);
    bottomRow_->pSetBtnGrpProps(Row({{"Clear All", 62}, {"Setup", 50}, {"Help", 44}}));
    connect(bottomRow_, &ctlButtonGroup::BtnClick, this, [this](int index) {
        if (index == 0) ClearAll();
        else if (index == 1) ToggleSetup();
        else ShowHelp();
    });
    lblLayout_ = new QLabel("Layout:", this);
    cboLayout_ = MakeList(this, LayoutTexts(), "cboLayout");

    // The setup panel, at the bottom right over the boxes.
    setup_ = new QFrame(this);
    setup_->setObjectName("setupPanel");
    setup_->setFrameShape(QFrame::Panel);
    setup_->setFrameShadow(QFrame::Raised);
    setup_->setAutoFillBackground(true);
    auto* grid = new QGridLayout(setup_);
    // Tight enough that the panel fits between the counters row and the bottom row at the
    // window's first size, so neither is half covered.
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);

    auto* baudBox = new QGroupBox("Baud Rate", setup_);
    auto* baudForm = new QGridLayout(baudBox);
    cboBaud_ = new QComboBox(baudBox);
    cboBaud_->setObjectName("cboBaud");
    for (int i = 0; i < kBaudRateCount; ++i) cboBaud_->addItem(QString::number(BaudRateByIndex(i)));
    baudForm->addWidget(new QLabel("Baud Rate:", baudBox), 0, 0);
    baudForm->addWidget(cboBaud_, 0, 1);
    baudForm->addWidget(new QLabel("Change will cause the\nport to open and close.", baudBox), 1, 0, 1, 2);

    auto* rxBox = new QGroupBox("Rx (Received) Data", setup_);
    auto* rxForm = new QGridLayout(rxBox);
    cboFormat_ = MakeList(rxBox, RxFormatTexts(), "cboFormat");
    cboTerm_ = MakeList(rxBox, RxTermTexts(), "cboTerm");
    cboStamp_ = MakeList(rxBox, StampTexts(), "cboStamp");
    rxForm->addWidget(new QLabel("Format:", rxBox), 0, 0);
    rxForm->addWidget(cboFormat_, 1, 0);
    rxForm->addWidget(new QLabel("Message Termination:", rxBox), 2, 0);
    rxForm->addWidget(cboTerm_, 3, 0);
    rxForm->addWidget(new QLabel("Count/Time Stamp:", rxBox), 4, 0);
    rxForm->addWidget(cboStamp_, 5, 0);

    auto* txBox = new QGroupBox("Tx (Transmitted) Data", setup_);
    auto* txForm = new QGridLayout(txBox);
    cboTxTerm_ = MakeList(txBox, TxTerminatorTexts(), "cboTxTerm");
    chkSendOnEnter_ = new QCheckBox("Send on Enter key press", txBox);
    chkSendOnEnter_->setObjectName("chkSendOnEnter");
    cboTrans_ = MakeList(txBox, TxTranslationTexts(), "cboTrans");
    txForm->addWidget(new QLabel("Send Terminator Char:", txBox), 0, 0);
    txForm->addWidget(cboTxTerm_, 1, 0);
    txForm->addWidget(chkSendOnEnter_, 2, 0);
    txForm->addWidget(new QLabel("Translation:", txBox), 3, 0);
    txForm->addWidget(cboTrans_, 4, 0);

    auto* testBox = new QGroupBox("Rx Data Tests", setup_);
    auto* testForm = new QGridLayout(testBox);
    cboTest_ = MakeList(testBox, TestTexts(), "cboTest");
    goBtn_ = new ctlButtonGroup(testBox);
    goBtn_->setObjectName("goButton");
    goBtn_->pSetReturnFocusWnd(this);
    goBtn_->pSetBtnGrpProps(Row({{"Go", 36}}));
    // Same fix for the setup panel's button row below.
    goBtn_->setFixedSize(goBtn_->size());  // a button row has no size hint: the grid would squeeze it
    connect(goBtn_, &ctlButtonGroup::BtnClick, this, [this](int) { RunTest(); });
    testForm->addWidget(cboTest_, 0, 0);
    testForm->addWidget(goBtn_, 0, 1);

    auto* lookBox = new QGroupBox("Appearance", setup_);
    auto* lookForm = new QGridLayout(lookBox);
    std::vector<std::string> colourNames;
    for (const MonitorColours& c : ColourOptions()) colourNames.emplace_back(c.name);
    cboRxColors_ = MakeList(lookBox, colourNames, "cboRxColors");
    cboTxColors_ = MakeList(lookBox, colourNames, "cboTxColors");
    lookForm->addWidget(new QLabel("Rx Colors:", lookBox), 0, 0);
    lookForm->addWidget(cboRxColors_, 0, 1);
    lookForm->addWidget(new QLabel("Tx Colors:", lookBox), 0, 2);
    lookForm->addWidget(cboTxColors_, 0, 3);

    setupRow_ = new ctlButtonGroup(setup_);
    setupRow_->setObjectName("setupRow");
    setupRow_->pSetReturnFocusWnd(this);
    setupRow_->pSetBtnGrpProps(Row({{"Set Defaults", 82}, {"Help", 44}, {"OK", 44}}));
    setupRow_->setFixedSize(setupRow_->size());
    connect(setupRow_, &ctlButtonGroup::BtnClick, this, [this](int index) {
        if (index == 0) SetDefaults();
        else if (index == 1) ShowHelp();
        else setup_->hide();
    });

    grid->addWidget(baudBox, 0, 0);
    // Rx spans rows 1–2 in column 0, Tx spans rows 0–1 in column 1, the tests sit under Tx,
    // Appearance runs across both columns and the setup buttons sit right-aligned beneath it.
    grid->addWidget(rxBox, 1, 0, 2, 1);
    grid->addWidget(txBox, 0, 1, 2, 1);
    grid->addWidget(testBox, 2, 1);
    grid->addWidget(lookBox, 3, 0, 1, 2);
    grid->addWidget(setupRow_, 4, 0, 1, 2, Qt::AlignRight);
    // Pins each group at its natural height so resizing the panel cannot squeeze its lists.
    for (QGroupBox* box : {baudBox, rxBox, txBox, testBox, lookBox}) box->setMinimumHeight(box->sizeHint().height());
    // At least kSetupWidth × kSetupHeight, larger if the contents need it; Relayout later
    // positions it but never resizes it.
    setup_->resize(std::max(kSetupWidth, setup_->sizeHint().width()), std::max(kSetupHeight, setup_->sizeHint().height()));
    setup_->hide();

    // Only the user's choices store and act: loading the options into the lists must not, so
    // these use `activated` (user only) and the check boxes are filled with their signals blocked.
    for (QComboBox* list : {cboLayout_, cboFormat_, cboTerm_, cboStamp_, cboTxTerm_, cboTrans_, cboRxColors_, cboTxColors_})
        connect(list, &QComboBox::activated, this, [this](int) { OptionChanged(); });
    connect(cboBaud_, &QComboBox::activated, this, &frmSerialTerm::BaudChosen);
    connect(chkSendOnEnter_, &QCheckBox::toggled, this, [this](bool) { OptionChanged(); });

    portTimer_.setInterval(kPortRefreshMs);
    connect(&portTimer_, &QTimer::timeout, this, &frmSerialTerm::tmrPort_Timer);

    resize(kWidth, kHeight);
}

frmSerialTerm::~frmSerialTerm()
{
    // A window destroyed while still loaded tells its owner it is gone; after Unload loaded_ is
    // false and nothing is sent twice.
    if (loaded_ && hooks_.loaded) hooks_.loaded(false);
}

void frmSerialTerm::pShow(QWidget* owner)
{
    if (!loaded_) {
        Load();
        // Centred on the owner (or the primary screen) the first time after each load.
        QRect around = owner ? owner->frameGeometry() : QRect(0, 0, 1280, 800);
        if (!owner)
            if (const QScreen* s = QGuiApplication::primaryScreen()) around = s->availableGeometry();
        // Centres horizontally; the top is kept at or below the owner's (or screen's) top so the
        // drawn title bar cannot start above it.
        frame_->pUpdatePosSize(around.center().x() - kWidth / 2, std::max(around.top(), around.center().y() - kHeight / 2),
                               kWidth, kHeight, ctlFormStyle::Apply::Now);
    }
    // Set on every show, not only after a load.
    frame_->setuStayOnTop(true);
    show();
    raise();
    activateWindow();
}

void frmSerialTerm::Load()
{
    // Options are read from settings on each load, so changes made elsewhere while unloaded are
    // picked up.
    options_ = MonitorOptionsFrom(settings_.SerialMonitor);
    ShowOptions();
    ApplyOptions();
    // Every load starts unpaused with the parser's ticks reset.
    chkPause_->setChecked(false);
    rx_.ResetTicks();
    loaded_ = true;
    if (hooks_.loaded) hooks_.loaded(true);
    // One poll right away so the port and baud labels are filled before the first timer interval
    // ends.
    tmrPort_Timer();
    portTimer_.start();
}

void frmSerialTerm::ShowOptions()
{
    // Filling the lists must not store anything: setCurrentIndex never emits `activated`, and the
    // blocker stops the check box's `toggled` for this scope.
    const QSignalBlocker blockCheck(chkSendOnEnter_);
    // A negative index from BaudRateIndex falls back to the first rate in the list.
    cboBaud_->setCurrentIndex(std::max(0, BaudRateIndex(options_.BaudRate)));
    cboLayout_->setCurrentIndex(options_.Layout);
    cboFormat_->setCurrentIndex(options_.DataFormat);
    cboTerm_->setCurrentIndex(options_.RxMsgTerm);
    cboStamp_->setCurrentIndex(options_.TimeStamp);
    cboTxTerm_->setCurrentIndex(options_.TxMsgTerm);
    chkSendOnEnter_->setChecked(options_.TxSendOnEnter);
    cboTrans_->setCurrentIndex(options_.TxMsgTrans);
    cboRxColors_->setCurrentIndex(options_.RxColors);
    cboTxColors_->setCurrentIndex(options_.TxColors);
}

void frmSerialTerm::ApplyOptions()
{
    // Changes to format, termination and stamp take effect for data parsed from now on.
    rx_.SetOptions(options_.DataFormat, options_.RxMsgTerm, options_.TimeStamp);
    header_->setText(Latin1(HeaderStripText(options_.TimeStamp, options_.DataFormat)));
    SetColours(txtRxData_, options_.RxColors);
    SetColours(txtTxData_, options_.TxColors);
    // The send line shares the Tx box's colours.
    SetColours(txtTxDataEntry_, options_.TxColors);
    // The layout option may have changed which boxes are visible and where.
    Relayout();
}

void frmSerialTerm::OptionChanged()
{
    // Every control is read back, not only the one changed, so options_ always matches what the
    // setup panel shows.
    options_.Layout = cboLayout_->currentIndex();
    options_.DataFormat = cboFormat_->currentIndex();
    options_.RxMsgTerm = cboTerm_->currentIndex();
    options_.TimeStamp = cboStamp_->currentIndex();
    options_.TxMsgTerm = cboTxTerm_->currentIndex();
    options_.TxSendOnEnter = chkSendOnEnter_->isChecked();
    options_.TxMsgTrans = cboTrans_->currentIndex();
    options_.RxColors = cboRxColors_->currentIndex();
    options_.TxColors = cboTxColors_->currentIndex();
    options_.BaudRate = BaudRateByIndex(cboBaud_->currentIndex());
    MonitorOptionsStore(options_, settings_.SerialMonitor);
    // The settings are changed in memory first, then only this section is handed to the hook for
    // writing.
    if (hooks_.writeSettings) hooks_.writeSettings(kSecSerialMonitor);
    ApplyOptions();
}

void frmSerialTerm::BaudChosen(int index)
{
    const int rate = BaudRateByIndex(index);
    // Shows the chosen rate at once, before the next port poll replaces it with the port's
    // reported baud.
    lblBaud_->setText(QString::number(rate));
    OptionChanged();
    // The rate is stored before the hook is told, so anything the hook reads from settings already
    // has the new rate.
    if (hooks_.baudChange) hooks_.baudChange(rate);
}

void frmSerialTerm::SetDefaults()
{
    const int oldRate = options_.BaudRate;
    // Defaults are shown first and OptionChanged then reads them back from the lists, so what is
    // stored is exactly what the panel shows.
    options_ = MonitorOptions{};
    ShowOptions();
    OptionChanged();
    // The port is told only when the default rate differs from the one in use, sparing a needless
    // reopen.
    if (options_.BaudRate != oldRate && hooks_.baudChange) hooks_.baudChange(options_.BaudRate);
}

void frmSerialTerm::ToggleSetup()
{
    setup_->setVisible(!setup_->isVisible());
    if (setup_->isVisible()) {
        // Placed for the current window size before it is raised over the boxes.
        Relayout();
        setup_->raise();
    }
}

void frmSerialTerm::tmrPort_Timer()
{
    // With no status hook the labels keep their last text.
    if (!hooks_.portStatus) return;
    const PortStatus status = hooks_.portStatus();
    lblPort_->setText(Latin1(status.name));
    lblBaud_->setText(QString::number(status.baud));
}

int frmSerialTerm::pAddRxData(const std::uint8_t* DataBfr, int BfrSize, int& ioBfrPtrOut, int DataCnt)
{
    // The parser's result is returned unchanged; Deliver runs even if it took nothing, so counters
    // stay current.
    const int taken = rx_.pAddRxData(DataBfr, BfrSize, ioBfrPtrOut, DataCnt);
    Deliver();
    return taken;
}

void frmSerialTerm::pTimerTic()
{
    rx_.pTimerTic();
    Deliver();
}

void frmSerialTerm::pUpdateCommState(bool EnableOpen, bool EnableClose)
{
    portRow_->pSetEnableState(2, EnableOpen);
    portRow_->pSetEnableState(3, EnableClose);
}

void frmSerialTerm::Unload()
{
    const bool wasLoaded = loaded_;
    // Cleared before the hooks run, so a second close request or the destructor does nothing more.
    loaded_ = false;
    portTimer_.stop();
    hide();
    // Closing a window that was never loaded only hides it: the port is left alone.
    if (!wasLoaded) return;
    if (hooks_.connect) hooks_.connect(false);
    if (hooks_.loaded) hooks_.loaded(false);
}

void frmSerialTerm::Deliver()
{
    // The clear comes first so text delivered in the same call lands in the emptied box.
    if (rx_.clearBox()) txtRxData_->clear();
    if (!rx_.text().empty() && !chkPause_->isChecked()) AppendRx(rx_.text());
    // Taken even while paused: paused text is dropped, never shown later, while the byte and
    // message counters keep counting.
    rx_.TakeText();
    txtRxBytes_->setText(QString::number(rx_.rxTotalBytes()));
    txtRxMsgs_->setText(QString::number(rx_.rxMsgCount()));
}

void frmSerialTerm::AppendRx(const std::string& text)
{
    // BoxTrimFor decides how many characters to cut from the front of the box and from the start
    // of the new text, so the box stays within its limit without ever holding the whole combined
    // text.
    const BoxTrim trim = BoxTrimFor(BoxLength(txtRxData_), static_cast<std::int64_t>(text.size()));
    QTextCursor cursor(txtRxData_->document());
    if (trim.fromBox > 0) {
        cursor.setPosition(0);
        cursor.setPosition(trim.fromBox, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.movePosition(QTextCursor::End);
    const auto skip = static_cast<std::size_t>(trim.fromNew);
    cursor.insertText(QString::fromLatin1(text.data() + skip, static_cast<qsizetype>(text.size() - skip)));
    QScrollBar* bar = txtRxData_->verticalScrollBar();
    // Each append scrolls to the newest data.
    bar->setValue(bar->maximum());
}

void frmSerialTerm::Send(bool fromEnter)
{
    const QString typedText = txtTxDataEntry_->text();
    const QByteArray utf8 = typedText.toUtf8();
    // The typed line goes to SendBytes as UTF-8 bytes; translation and the terminator are applied
    // there.
    const std::string typed(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    const std::vector<std::uint8_t> bytes = SendBytes(typed, options_.TxMsgTrans, options_.TxMsgTerm);
    std::int64_t written = 0;
    std::string reason;
    // An empty byte list writes nothing and records 0 written; with no write hook the history
    // shows -1 and "no port open".
    if (!bytes.empty()) {
        if (hooks_.write) {
            written = hooks_.write(bytes.data(), static_cast<int>(bytes.size()), reason);
        } else {
            written = -1;
            reason = "no port open";
        }
    }
    const std::string line = HistoryLine(typed, written, static_cast<std::int64_t>(bytes.size()), reason);
    QTextCursor cursor(txtTxData_->document());
    cursor.movePosition(QTextCursor::End);
    // Each entry starts on a new line, so the history box's first line stays empty.
    cursor.insertText("\n" + QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    QScrollBar* bar = txtTxData_->verticalScrollBar();
    bar->setValue(bar->maximum());
    // Only Enter empties the line; the Send button leaves it there for resending.
    if (fromEnter) txtTxDataEntry_->clear();
}

void frmSerialTerm::ClearAll()
{
    txtRxData_->clear();
    txtTxData_->clear();
    // The parser's counts are reset too, or the next Deliver would show the old totals again.
    rx_.ClearCounts();
    txtRxBytes_->setText("0");
    txtRxMsgs_->setText("0");
}

void frmSerialTerm::RunTest()
{
    if (cboTest_->currentIndex() == 0) {
        // Replaces the box's contents with the table instead of appending, and touches neither
        // counters nor the parser.
        txtRxData_->setPlainText(Latin1(AsciiTableText()));
        return;
    }
    std::uint8_t bytes[32];
    // The 32 bytes 0..31 go through the same path as port data, so they are parsed, counted and
    // shown with the current format; then one tick runs as the timer would.
    for (int i = 0; i < 32; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    int pos = 0;
    pAddRxData(bytes, 32, pos, 32);
    pTimerTic();
}

void frmSerialTerm::ShowHelp()
{
    if (!hooks_.showHelpPopUp) return;
    // Pops up 40 pixels right of and below the window's frame corner.
    const QPoint at = frameGeometry().topLeft() + QPoint(40, 40);
    hooks_.showHelpPopUp(MonitorHelpCaption(), MonitorHelpText(), at.x(), at.y());
}

bool frmSerialTerm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtTxDataEntry_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Without "Send on Enter key press" the line stays as typed.
            if (options_.TxSendOnEnter) Send(true);
            // Enter is always consumed, so the line edit never acts on it; without Send on Enter
            // it does nothing.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSerialTerm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void frmSerialTerm::Relayout()
{
    // All geometry is fixed offsets from the edges; e.g. row2 = 24 + 21 + 3 = 48, the header sits
    // at 71 and the boxes start at 89.
    const int w = width(), h = height();
    // Top: the port row and the port's status; under it the counters and the check boxes.
    portRow_->pSetPos(kEdge, kTop);
    lblPortCaption_->setGeometry(200, kTop, 32, kRowHeight);
    lblBaudCaption_->setGeometry(w - 118, kTop, 36, kRowHeight);
    lblBaud_->setGeometry(w - 80, kTop, 74, kRowHeight);
    // Fills from x = 234 to 6 pixels short of the Baud caption, never narrower than 40.
    lblPort_->setGeometry(234, kTop, std::max(40, w - 118 - 240), kRowHeight);
    const int row2 = kTop + kRowHeight + 3;
    lblRxBytes_->setGeometry(kEdge, row2, 56, 20);
    txtRxBytes_->setGeometry(kEdge + 58, row2, 80, 20);
    lblRxMsgs_->setGeometry(kEdge + 146, row2, 54, 20);
    txtRxMsgs_->setGeometry(kEdge + 202, row2, 62, 20);
    chkPause_->setGeometry(kEdge + 274, row2, 64, 20);
    chkAutoDisconnect_->setGeometry(kEdge + 340, row2, std::max(60, w - kEdge - 346), 20);
    const int headerTop = row2 + 23;
    header_->setGeometry(kEdge + kStripWidth + 2, headerTop, std::max(0, w - 2 * kEdge - kStripWidth - 2), 16);

    // Bottom row.
    const int bottomTop = h - 3 - kRowHeight - 4;
    bottomRow_->pSetPos(kEdge, bottomTop);
    lblLayout_->setGeometry(180, bottomTop, 46, kRowHeight);
    cboLayout_->setGeometry(228, bottomTop, std::min(190, std::max(80, w - 234)), kRowHeight);

    // The boxes between the header and the bottom row.
    const int top = headerTop + 18;
    const int bottom = bottomTop - 4;
    const int left = kEdge + kStripWidth + 2;
    const int right = w - kEdge;
    const auto layout = static_cast<MonitorLayout>(options_.Layout);
    // A Tx history box exists only in the two split layouts; the send line shows in every layout
    // except Receive Only.
    const bool tx = layout == MonitorLayout::ReceiveAboveTransmit || layout == MonitorLayout::ReceiveLeftOfTransmit;
    const bool sendLine = layout != MonitorLayout::ReceiveOnly;
    txtTxData_->setVisible(tx);
    txStrip_->setVisible(tx);
    txtTxDataEntry_->setVisible(sendLine);
    sendBtn_->setVisible(sendLine);
    auto placeSend = [&](int x0, int x1, int y) {
        txtTxDataEntry_->setGeometry(x0, y, std::max(20, x1 - x0 - kSendButtonWidth - 4), kSendHeight);
        sendBtn_->pSetPos(x1 - kSendButtonWidth, y);
    };
    switch (layout) {
    case MonitorLayout::ReceiveOnly:
        rxStrip_->setGeometry(kEdge, top, kStripWidth, bottom - top);
        txtRxData_->setGeometry(left, top, right - left, bottom - top);
        break;
    case MonitorLayout::ReceiveAboveTransmit: {
        // Halves the space left after the send line: with a height of 400, top 89 and bottom 368,
        // split = 89 + (368 − 89 − 22 − 4) / 2 = 215, so Rx gets 126 rows, Tx starts at 219 with
        // 123 and the send line sits at 346.
        const int split = top + (bottom - top - kSendHeight - 4) / 2;
        rxStrip_->setGeometry(kEdge, top, kStripWidth, split - top);
        txtRxData_->setGeometry(left, top, right - left, split - top);
        txStrip_->setGeometry(kEdge, split + 4, kStripWidth, bottom - kSendHeight - 4 - split - 4);
        txtTxData_->setGeometry(left, split + 4, right - left, bottom - kSendHeight - 4 - split - 4);
        placeSend(left, right, bottom - kSendHeight);
        break;
    }
    case MonitorLayout::ReceiveLeftOfTransmit: {
        // Halves the width left after the Tx strip: for a width of 600, left 24 and right 594,
        // split = 24 + (570 − 16 − 4) / 2 = 299, the Tx strip starts at 303 and the Tx box at 321.
        const int split = left + (right - left - kStripWidth - 4) / 2;
        rxStrip_->setGeometry(kEdge, top, kStripWidth, bottom - top);
        txtRxData_->setGeometry(left, top, split - left, bottom - top);
        const int txLeft = split + 4 + kStripWidth + 2;
        txStrip_->setGeometry(split + 4, top, kStripWidth, bottom - kSendHeight - 4 - top);
        txtTxData_->setGeometry(txLeft, top, right - txLeft, bottom - kSendHeight - 4 - top);
        placeSend(split + 4, right, bottom - kSendHeight);
        break;
    }
    case MonitorLayout::ReceiveWithSend:
    // Any layout value outside the enum is laid out as Receive With Send.
    default:
        rxStrip_->setGeometry(kEdge, top, kStripWidth, bottom - kSendHeight - 4 - top);
        txtRxData_->setGeometry(left, top, right - left, bottom - kSendHeight - 4 - top);
        placeSend(left, right, bottom - kSendHeight);
        break;
    }

    const QSize panel = setup_->size();
    // Anchored bottom-right above the bottom row, but never higher than just under the counters
    // row; in a short window it may overlap the bottom row instead.
    setup_->move(std::max(3, w - 3 - panel.width()), std::max(row2 + 22, bottomTop - 4 - panel.height()));
    if (setup_->isVisible()) setup_->raise();
}

}  // namespace pennix
