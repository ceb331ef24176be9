/*
 * Runs the "Serial Connection" window, which mirrors what the modCommManager holds and turns
 * clicks into its requests. The constructor builds every widget at fixed positions, registers the
 * window as the manager's view and fills the labels once; from then on the manager drives it
 * through CommChanged, which copies log, port, counter, status and button states, and
 * CommPortListDue, which refills the port list. A port-list panel sits hidden over the connection
 * group: Select Port raises and fills it, and a successful pick from the list or the typed entry
 * hides it again. The destructor unregisters the view, so the manager must be alive until the
 * window is gone.
 */
#include "serial/frmComm.h"

#include "settings/SettingsRecord.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormStyle.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace pennix {

namespace {

const QColor kBack(0xE8, 0xEC, 0xF0);
constexpr int kPanelLeft = 8;
constexpr int kPanelTop = 22;

// Every byte becomes one character, so no byte can fail to decode, and the explicit length keeps
// embedded zero bytes.
QString Latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w, int h)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, h);
    return label;
}

// Lays out one button row at (x, y): each button takes its caption and width in order, with a
// 6-pixel gap after it, and Count is the number of pairs given.
ButtonGroupSetup Row(std::initializer_list<std::pair<const char*, int>> buttons, int x, int y)
{
    ButtonGroupSetup setup;
    int i = 0;
    for (const auto& [caption, width] : buttons) {
        setup.Caption[static_cast<std::size_t>(i)] = caption;
        setup.Width[static_cast<std::size_t>(i)] = width;
        setup.Gap[static_cast<std::size_t>(i)] = 6;
        ++i;
    }
    setup.Count = i;
    setup.HeightClass = 1;
    setup.PosX = x;
    setup.PosY = y;
    return setup;
}

}  // namespace

frmComm::frmComm(modCommManager& comm, const Settings& settings, Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), comm_(comm), settings_(settings), hooks_(std::move(hooks))
{
    setObjectName("frmComm");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBack);
    setPalette(pal);

    frame_ = new ctlFormStyle(this);
    frame_->setuCaption("Serial Connection");
    frame_->setuHelpButton(true);
    frame_->setuMinimizeButton(false);
    frame_->setuMaximizeButton(false);
    frame_->setuStayOnTopButton(false);
    frame_->setuResizable(false);
    frame_->setuStayOpenOnClose(true);
    frame_->pRefresh();
    // Width may run from kWidth (connection group only) to kLogWidth (with the log), and the
    // height is fixed at kHeight; ToggleLog switches between the two widths.
    frame_->pUpdateSizeLimits(kWidth, kLogWidth, kHeight, kHeight);
    // The close box only hides: the connection outlives the window.
    connect(frame_, &ctlFormStyle::CloseRequest, this, &QWidget::hide);
    connect(frame_, &ctlFormStyle::HelpShow, this, &frmComm::pPopUpBalloonHelp);

    // The connection group.
    auto* group = new QLabel("Com Port Connection to Hardware", this);
    group->setGeometry(8, 26, 424, 16);
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    portButtons_ = new ctlButtonGroup(this);
    portButtons_->pSetBtnGrpProps(Row({{"Select Port", 90}, {"Connect", 80}, {"Disconnect", 80}}, 8, 46));
    connect(portButtons_, &ctlButtonGroup::BtnClick, this, &frmComm::PortButton);
    MakeLabel(this, "Port:", 8, 80, 36, 18);
    portLabel_ = MakeLabel(this, "", 44, 80, 388, 18);
    portLabel_->setObjectName("lblComPort");
    MakeLabel(this, "Open attempts:", 8, 104, 100, 18);
    openCount_ = MakeLabel(this, "0", 108, 104, 60, 18);
    openCount_->setObjectName("lblPortOpenCtr");
    status_ = MakeLabel(this, "", 8, 132, 424, 20);
    status_->setObjectName("lblCommStatus");
    status_->setFont(bold);

    // The log, in the right half.
    MakeLabel(this, "Message/Event Log:", 448, 26, 300, 16);
    log_ = new QPlainTextEdit(this);
    log_->setObjectName("txtLog");
    log_->setReadOnly(true);
    log_->setLineWrapMode(QPlainTextEdit::NoWrap);
    log_->setGeometry(448, 44, 424, 180);
    clearLog_ = new ctlButtonGroup(this);
    clearLog_->pSetBtnGrpProps(Row({{"Clear Message Log", 130}}, 448, 232));
    // Only asks the manager to clear; the box empties when the manager's next CommChanged brings
    // the empty log text.
    connect(clearLog_, &ctlButtonGroup::BtnClick, this, [this](int) { comm_.pClearLog(); });

    bottom_ = new ctlButtonGroup(this);
    bottom_->pSetBtnGrpProps(Row({{"Open Device Manager", 150}, {"Log", 60}, {"Exit", 60}}, 8, 236));
    connect(bottom_, &ctlButtonGroup::BtnClick, this, &frmComm::BottomButton);

    // The port list panel, over the connection group while a port is picked.
    panel_ = new QWidget(this);
    panel_->setObjectName("pctPortList");
    panel_->setAutoFillBackground(true);
    QPalette panelPal = panel_->palette();
    panelPal.setColor(QPalette::Window, QColor(0xD0, 0xD8, 0xE4));
    panel_->setPalette(panelPal);
    // Same left and top that ShowPanel moves it back to, covering the connection group while
    // leaving the log half visible.
    panel_->setGeometry(kPanelLeft, kPanelTop, 424, 208);
    MakeLabel(panel_, "Click on COM Port used for Hardware:", 6, 4, 400, 16);
    list_ = new QTreeWidget(panel_);
    list_->setObjectName("lstPortList");
    list_->setColumnCount(2);
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    list_->setColumnWidth(0, 64);
    list_->setGeometry(6, 22, 412, 112);
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ItemClicked(item); });
    panelButtons_ = new ctlButtonGroup(panel_);
    panelButtons_->pSetBtnGrpProps(Row({{"Refresh", 70}, {"Close List", 80}}, 6, 140));
    connect(panelButtons_, &ctlButtonGroup::BtnClick, this, [this](int index) {
        if (index == 0)
            FillPortList();
        else
            panel_->hide();
    });
    MakeLabel(panel_, "or Enter Serial Port Number here (1, 2, ...) :", 6, 176, 280, 18);
    entry_ = new QLineEdit(panel_);
    entry_->setObjectName("txtComPortEntry");
    // Three characters are enough for port numbers up to 999.
    entry_->setMaxLength(3);
    entry_->setGeometry(290, 174, 50, 22);
    connect(entry_, &QLineEdit::returnPressed, this, &frmComm::TypedOpen);
    openButton_ = new ctlButtonGroup(panel_);
    openButton_->pSetBtnGrpProps(Row({{"Open", 60}}, 348, 174));
    connect(openButton_, &ctlButtonGroup::BtnClick, this, [this](int) { TypedOpen(); });
    panel_->hide();

    // Placed as the window is first made; pShow moves it beside its owner.
    frame_->pUpdatePosSize(5, 30, kWidth, kHeight, ctlFormStyle::Apply::Now);
    // Registering before CommChanged lets the first fill show the manager's current state instead
    // of empty labels.
    comm_.setView(this);
    CommChanged();
}

frmComm::~frmComm()
{
    // Without this the manager would keep a pointer to a destroyed window.
    comm_.setView(nullptr);
}

void frmComm::pShow(QWidget* owner, int left, int top)
{
    // Both offsets at 0, or no owner, leaves the window where it was last placed; the current
    // width is kept, so an open log stays open.
    if (owner != nullptr && (left > 0 || top > 0)) {
        const QPoint corner = owner->frameGeometry().topLeft();
        frame_->pUpdatePosSize(corner.x() + left, corner.y() + top, width(), kHeight, ctlFormStyle::Apply::Now);
    }
    show();
    raise();
    comm_.pShowStarted();
    CommChanged();
}

void frmComm::CommPortListDue(bool first)
{
    // Only the first call pops the panel up; later calls refill the list without reopening a panel
    // the user has closed.
    if (first) ShowPanel();
    FillPortList();
}

void frmComm::ShowPanel()
{
    panel_->move(kPanelLeft, kPanelTop);
    panel_->show();
    panel_->raise();
}

void frmComm::FillPortList()
{
    list_->clear();
    std::vector<std::string> lines;
    // With EnumCnt above 0 the list is just numbered ports up to that count instead of the
    // machine's ports; with no listPorts hook the enumerated list is empty.
    if (settings_.Com.EnumCnt <= 0)
        lines = PortListLines(hooks_.listPorts ? hooks_.listPorts() : std::vector<PortEntry>{});
    else
        lines = PortNumberedLines(settings_.Com.EnumCnt);
    for (const std::string& line : lines) {
        // Splits at the first tab: "COM3\tUSB Serial" gives "COM3" and "USB Serial"; a line
        // without a tab (npos) goes whole into the first column and leaves the second blank.
        const std::size_t tab = line.find('\t');
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, Latin1(line.substr(0, tab)));
        if (tab != std::string::npos) item->setText(1, Latin1(line.substr(tab + 1)));
        // The unsplit line is kept in the item so listLines and ItemClicked hand the manager
        // exactly the text it produced.
        item->setData(0, Qt::UserRole, Latin1(line));
    }
}

QStringList frmComm::listLines() const
{
    QStringList lines;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        lines << list_->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return lines;
}

void frmComm::ItemClicked(QTreeWidgetItem* item)
{
    if (item == nullptr) return;
    const std::string line = item->data(0, Qt::UserRole).toString().toStdString();
    // The panel closes only when the manager accepts the pick, so a refused port leaves the list
    // open for another try.
    if (comm_.pPortPick(line, false, list_->indexOfTopLevelItem(item))) panel_->hide();
}

void frmComm::TypedOpen()
{
    // Marked as typed, with no list row (-1); surrounding spaces are dropped before the manager
    // sees the text.
    if (comm_.pPortPick(entry_->text().trimmed().toStdString(), true, -1)) panel_->hide();
}

void frmComm::PortButton(int index)
{
    switch (index) {
    case 0:
        ShowPanel();
        FillPortList();
        break;
    case 1: comm_.pComConnect(true, 0); break;
    case 2: comm_.pComConnect(false, 0); break;
    default: break;
    }
}

void frmComm::BottomButton(int index)
{
    switch (index) {
    case 0:
        // A failure to open the tool is not the user's problem here.
        if (hooks_.openDeviceManager) hooks_.openDeviceManager();
        break;
    case 1: ToggleLog(); break;
    case 2: hide(); break;
    default: break;
    }
}

void frmComm::ToggleLog()
{
    // Any width at or above kLogWidth counts as showing the log, so the toggle narrows to kWidth;
    // otherwise it widens to kLogWidth, keeping the window's position.
    const int w = logShown() ? kWidth : kLogWidth;
    frame_->pUpdatePosSize(x(), y(), w, kHeight, ctlFormStyle::Apply::Now);
}

void frmComm::CommChanged()
{
    const QString log = Latin1(comm_.logText());
    // The box stores line breaks as "\n", so the log's "\r\n" is turned into "\n" before
    // comparing; the box is rewritten only when the text really changed, not on every update.
    if (log_->toPlainText() != QString(log).replace("\r\n", "\n")) log_->setPlainText(log);
    portLabel_->setText(" " + Latin1(comm_.portFullName()));
    openCount_->setText(QString::number(comm_.openCount()));
    status_->setText(Latin1(comm_.statusText()));
    const std::uint32_t c = comm_.statusColour();
    // Formats the colour as six zero-padded hex digits, e.g. 0x00A000 gives "color: #00a000;".
    status_->setStyleSheet(QString("color: #%1;").arg(c, 6, 16, QLatin1Char('0')));
    portButtons_->pSetEnableState(2, comm_.connectEnabled());
    portButtons_->pSetEnableState(3, comm_.disconnectEnabled());
}

void frmComm::pPopUpBalloonHelp()
{
    // Pops up 20 pixels right of and 10 below the window's left and top.
    if (hooks_.helpPopUp) hooks_.helpPopUp(kHelpCaption, HelpText(), x() + 20, y() + 10);
}

std::string frmComm::HelpText()
{
    return "Port missing from the list (USB-to-serial adapter)\n"
           "---------------------------------------------------\n"
           "    Plug the adapter in and wait a few seconds, then press Refresh.\n"
           "    Run \"dmesg\" in a terminal: the last lines name the new device (ttyUSB0, ttyACM0).\n"
           "    Most adapters need no driver; some need a kernel module from their maker.\n"
           "    \"Open Device Manager\" shows /dev/serial/by-id, one link per plugged-in adapter.\n"
           "\n"
           "Port missing from the list (Bluetooth)\n"
           "--------------------------------------\n"
           "    Switch the Bluetooth radio on, pair and connect the powered hardware.\n"
           "    A serial link appears as /dev/rfcomm0 once it is bound (rfcomm bind).\n"
           "    One device can offer several ports; try each.\n"
           "\n"
           "Open error\n"
           "----------\n"
           "    \"Permission denied\": add yourself to the dialout group, then log in again.\n"
           "    \"Device or resource busy\": another program is using the same port; close it.\n"
           "\n"
           "Hardware not found\n"
           "------------------\n"
           "    Check that the hardware is powered and its cable plugged in.\n"
           "    Check that the right COM port is selected.\n";
}

}  // namespace pennix
