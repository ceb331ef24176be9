/*
 * Runs the interpreter search window. Method 0 scans in process and fills the list at once. Method
 * 1 and the "--version" check for a clicked line run as children, read by a 15 ms poll timer that
 * runs only while one exists. FinishWhich turns the command's lines into checked list lines, and
 * FinishVersion turns the version answer into the status line. EndChildren kills both children
 * before any reshow, OK, close or destruction. The first listing comes from a one-shot 500 ms
 * timer, always by method 0.
 */
#include "run/frmCompilerSearch.h"

#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormSmallStyle.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>

#include <cstdlib>

namespace pennix {

namespace {

// Each poll takes at most this much from a pipe, and a command's answer is kept up to the cap:
// a command that floods its output cannot grow the window's memory.
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kOutputCap = 1024 * 1024;
constexpr int kReadsAfterExit = 64;  // 4 MB: more than a pipe holds

const QColor kBackground(0xE0, 0xE0, 0xE0);
const QColor kLabelBlue(0x00, 0x00, 0xC0);
const QColor kFoundGreen(0, 160, 0);
const QColor kNotFoundRed(255, 0, 0);

// A null from getenv, for an unset variable, becomes an empty string rather than being used to
// build a std::string.
std::string EnvText(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Reads what waits in both pipes into `out` (kept up to the cap). False when both pipes closed.
bool Drain(ChildProcess& child, std::string& out)
{
    // A Read result of 0 or more counts the pipe as open even when nothing waited; only a negative
    // result on both streams leaves this false.
    bool open = false;
    for (ChildStream stream : {ChildStream::Stdout, ChildStream::Stderr}) {
        std::string chunk;
        const std::int64_t got = child.Read(stream, chunk, kReadChunk);
        if (got >= 0) open = true;
        // The append takes at most the room left under 1 MB: with 1,000,000 bytes kept and 100,000
        // read, only 48,576 are added, and later reads add nothing.
        if (got > 0 && out.size() < kOutputCap) out.append(chunk, 0, kOutputCap - out.size());
    }
    return open;
}

// The command's standard output goes into `lines` as it arrives; its error output is read and
// dropped, so neither pipe fills and no message splits a path. False when both pipes closed;
// `gotData` tells whether anything was read.
bool DrainLines(ChildProcess& child, CommandOutputLines& lines, bool* gotData = nullptr)
{
    bool open = false;
    bool any = false;
    for (ChildStream stream : {ChildStream::Stdout, ChildStream::Stderr}) {
        std::string chunk;
        const std::int64_t got = child.Read(stream, chunk, kReadChunk);
        if (got >= 0) open = true;
        if (got > 0) any = true;
        if (got > 0 && stream == ChildStream::Stdout) lines.Add(chunk);
    }
    if (gotData != nullptr) *gotData = any;
    return open;
}

QLabel* MakeLabel(QWidget* parent, const char* text, int x, int y, int w)
{
    auto* label = new QLabel(text, parent);
    QFont font("Arial");
    font.setPointSizeF(9.75);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kLabelBlue);
    label->setPalette(palette);
    label->setGeometry(x, y, w, 20);
    return label;
}

QLineEdit* MakeBox(QWidget* parent, int x, int y, int w)
{
    auto* box = new QLineEdit(parent);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, kLabelBlue);
    palette.setColor(QPalette::Base, Qt::white);
    box->setPalette(palette);
    box->setGeometry(x, y, w, 22);
    return box;
}

}  // namespace

frmCompilerSearch::frmCompilerSearch(modInterpreterSearch& search, ChildProcessFactory makeChild, QWidget* parent)
    : QWidget(parent, Qt::Tool), search_(search), makeChild_(std::move(makeChild))
{
    setObjectName("frmCompilerSearch");
    setWindowTitle("Compiler / Interpreter Search");
    setFixedSize(kWidth, kHeight);
    QFont font("Arial");
    font.setPointSize(9);
    setFont(font);

    frame_ = new ctlFormSmallStyle(this);
    frame_->setuCaption("Compiler / Interpreter Search");
    frame_->setuShowHelp(false);
    frame_->setuRaiseEventForClose(true);
    frame_->setuConstruct(true);
    frame_->pRefresh();
    // The frame's close box goes through close(), so closeEvent ends any children just as Cancel
    // does.
    connect(frame_, &ctlFormSmallStyle::CloseRequest, this, &QWidget::close);

    MakeLabel(this, "Compiler / Interpreter Path:", 12, 32, 180);
    // Typing here changes nothing that "OK" stores: the chosen path comes from the list alone.
    pathBox_ = MakeBox(this, 195, 30, kWidth - 207);
    pathBox_->setMaxLength(4096);

    MakeLabel(this, "Search method:", 12, 62, 180);
    methodList_ = new QComboBox(this);
    methodList_->addItems({"python3 on PATH and common folders", "which -a python3 python"});
    methodList_->setGeometry(195, 60, 300, 22);
    // Changes made while filling_ is set, as in pShow's reset to 0, are ignored, so only the
    // user's pick sets method_; index -1 is skipped too.
    connect(methodList_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0) method_ = index;
    });

    findButton_ = new ctlButtonGroup(this);
    findButton_->pSetReturnFocusWnd(this);
    ButtonGroupSetup find;
    find.Count = 1;
    find.Caption[0] = "Find Paths";
    find.Width[0] = 100;
    find.HeightClass = 1;
    find.PosX = 510;
    find.PosY = 60;
    findButton_->pSetBtnGrpProps(find);
    connect(findButton_, &ctlButtonGroup::BtnClick, this, [this](int) { pFindPaths(); });

    list_ = new QListWidget(this);
    list_->setGeometry(12, 92, kWidth - 24, 170);
    QPalette listColours = list_->palette();
    listColours.setColor(QPalette::Base, Qt::black);
    listColours.setColor(QPalette::Text, Qt::white);
    list_->setPalette(listColours);
    list_->setFont(QFont("Monospace", 9));
    connect(list_, &QListWidget::itemClicked, this, &frmCompilerSearch::LineClicked);
    connect(list_, &QListWidget::itemActivated, this, &frmCompilerSearch::LineClicked);

    MakeLabel(this, "Status:", 12, 274, 60);
    status_ = MakeBox(this, 75, 272, kWidth - 87);
    status_->setReadOnly(true);

    okCancel_ = new ctlButtonGroup(this);
    okCancel_->pSetReturnFocusWnd(this);
    ButtonGroupSetup buttons;
    buttons.Count = 2;
    buttons.Caption[0] = "OK";
    buttons.Caption[1] = "Cancel";
    buttons.Width[0] = 70;
    buttons.Width[1] = 70;
    buttons.Gap[0] = 8;
    buttons.HeightClass = 1;
    buttons.PosX = kWidth - 160;
    buttons.PosY = kHeight - 38;
    okCancel_->pSetBtnGrpProps(buttons);
    // Button 0 is OK; Cancel closes without storing a path.
    connect(okCancel_, &ctlButtonGroup::BtnClick, this, [this](int index) {
        if (index == 0) Ok();
        else close();
    });

    // tmrTask_ fires once, 500 ms after pShow, for the first listing; tmrPoll_ is started and
    // stopped only by UpdatePolling.
    tmrTask_.setInterval(kFirstSearchMs);
    connect(&tmrTask_, &QTimer::timeout, this, &frmCompilerSearch::tmrTask_Timer);
    tmrPoll_.setInterval(kPollMs);
    connect(&tmrPoll_, &QTimer::timeout, this, &frmCompilerSearch::tmrPoll_Timer);
}

frmCompilerSearch::~frmCompilerSearch()
{
    EndChildren();
}

void frmCompilerSearch::pShow(QWidget* owner, int left, int top)
{
    EndChildren();
    // filling_ keeps the combo's change signal and list clicks from acting while the controls are
    // reset.
    filling_ = true;
    method_ = 0;
    methodList_->setCurrentIndex(0);
    list_->clear();
    filling_ = false;
    chosenPath_.clear();
    pathBox_->setText("Not Set");
    status_->clear();
    firstSearchDone_ = false;
    // Without an owner, or with left and top both 0 or less, the window stays where it last stood.
    if (owner && (left > 0 || top > 0)) move(owner->geometry().topLeft() + QPoint(left, top));
    show();
    raise();
    activateWindow();
    frame_->pRefresh();
    tmrTask_.start();
}

void frmCompilerSearch::tmrTask_Timer()
{
    // A timeout arriving after the first search has run does nothing.
    if (firstSearchDone_) return;
    firstSearchDone_ = true;
    tmrTask_.stop();
    // The first listing always uses method 0; the user's pick is put back afterwards so a later
    // Find Paths uses it.
    const int chosen = method_;
    method_ = 0;
    pFindPaths();
    method_ = chosen;
}

void frmCompilerSearch::pFindPaths()
{
    // Only a running "which" blocks a new search; a running version check does not.
    if (command_) return;
    if (method_ == 1) return StartWhich();
    ScanPlaces places = places_;
    // Unless setScanPlaces was called, the scan reads this process's PATH and HOME at each search.
    if (!placesSet_) places = ScanPlaces{EnvText("PATH"), EnvText("HOME"), true};
    std::vector<std::string> lines;
    for (const InterpreterEntry& entry : ScanInterpreters(places)) lines.push_back(FormatScanLine(entry));
    Fill(lines);
}

void frmCompilerSearch::Fill(const std::vector<std::string>& lines)
{
    filling_ = true;
    list_->clear();
    for (const std::string& line : lines)
        if (!line.empty()) list_->addItem(QString::fromUtf8(line.data(), static_cast<int>(line.size())));
    // Only a highlight: the chosen path changes when a line is clicked.
    if (list_->count() > 0) list_->setCurrentRow(0);
    filling_ = false;
}

void frmCompilerSearch::StartWhich()
{
    auto child = makeChild_();
    // The shell finds "which" on PATH as a user's terminal would; a missing one lists nothing.
    if (!child || child->Start("/bin/sh", {"-c", "exec which -a python3 python"}, ChildStdin::DevNull) != 0) {
        // A start failure lists nothing at once and leaves command_ empty, so Find Paths can run
        // again.
        Fill({});
        return;
    }
    // commandPid_ mirrors the running command for commandPid(); FinishWhich and EndChildren set it
    // back to 0.
    command_ = std::move(child);
    commandPid_ = command_->pid();
    commandOut_.Clear();
    commandClock_.start();
    UpdatePolling();
}

void frmCompilerSearch::FinishWhich(bool complete)
{
    if (!command_) return;
    // Kill runs even after a normal exit, ending whatever of the command's process group is still
    // there.
    command_->Kill();
    command_.reset();
    commandPid_ = 0;
    // A command ended by the time limit lists nothing.
    std::vector<std::string> lines;
    // A finished command's output is closed off with End and listed; one stopped by the time limit
    // is cleared, so it lists nothing.
    if (complete) commandOut_.End();
    else commandOut_.Clear();
    for (const std::string& path : commandOut_.lines()) {
        // At most kLinesMax (10) paths are listed; lines after the tenth accepted one are not
        // examined.
        if (static_cast<int>(lines.size()) >= kLinesMax) break;
        // Only absolute paths without a NUL byte are checked; a relative "bin/python" or a message
        // line is skipped.
        if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) continue;
        const FileFacts facts = FileFactsOf(path);
        // Paths that do not name a regular file, such as a directory, are dropped.
        if (facts.regular) lines.push_back(FormatWhichLine(path, facts));
    }
    commandOut_.Clear();
    Fill(lines);
    UpdatePolling();
}

void frmCompilerSearch::LineClicked(QListWidgetItem* item)
{
    // Clicks made while the list is being filled, or with no item, change nothing.
    if (filling_ || item == nullptr) return;
    const QByteArray bytes = item->text().toUtf8();
    chosenPath_ = TakePathFromLine(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    pathBox_->setText(QString::fromUtf8(chosenPath_.data(), static_cast<int>(chosenPath_.size())));
    const FileFacts facts = FileFactsOf(chosenPath_);
    // A missing file shows red "Not Found"; a regular but non-executable one shows its details in
    // green without being run.
    if (!facts.regular) return ShowStatus(kNotFound, false);
    if (!facts.executable) return ShowStatus(FormatStatusLine(chosenPath_, {}, facts), true);
    status_->clear();
    StartVersion(chosenPath_);
}

void frmCompilerSearch::StartVersion(const std::string& path)
{
    // A check still running for an earlier click is killed, so only the latest clicked path
    // reports.
    if (version_) version_->Kill();
    version_.reset();
    versionOut_.clear();
    versionPath_ = path;
    auto child = makeChild_();
    if (!child || child->Start(path, {"--version"}, ChildStdin::DevNull) != 0) {
        ShowStatus(FormatStatusLine(path, {}, FileFactsOf(path)), true);
        return;
    }
    version_ = std::move(child);
    versionClock_.start();
    UpdatePolling();
}

void frmCompilerSearch::FinishVersion()
{
    if (!version_) return;
    version_->Kill();
    version_.reset();
    const FileFacts facts = FileFactsOf(versionPath_);
    // The file is checked again at the end, since it may have gone while --version ran.
    if (!facts.regular) ShowStatus(kNotFound, false);
    else ShowStatus(FormatStatusLine(versionPath_, ParseVersionOutput(versionOut_), facts), true);
    versionOut_.clear();
    UpdatePolling();
}

void frmCompilerSearch::tmrPoll_Timer()
{
    if (command_) {
        // Output is read before the exit check, so lines written just before exiting are kept.
        const bool open = DrainLines(*command_, commandOut_);
        if (command_->Exited()) {
            // What it wrote before it ended may fill more than one read: take all of it, within a
            // bound, since a child it left behind could still be writing.
            bool more = true;
            // Reading stops on the first pass that finds no data, or after 64 passes of up to 64
            // KB per pipe.
            for (int i = 0; more && i < kReadsAfterExit; ++i) DrainLines(*command_, commandOut_, &more);
            FinishWhich(true);
        } else if (!open || commandClock_.elapsed() >= commandLimitMs_) {
            // A hung command lists nothing; one that closed its output is done.
            FinishWhich(!open);
        }
    }
    if (version_) {
        const bool open = Drain(*version_, versionOut_);
        if (version_->Exited() || !open) {
            // One more read takes what arrived between the last read and the exit or close.
            Drain(*version_, versionOut_);
            FinishVersion();
        } else if (versionClock_.elapsed() >= kVersionLimitMs) {
            // A check past 2 seconds drops its partial answer, so the status shows the file's
            // details with no version.
            versionOut_.clear();
            FinishVersion();
        }
    }
    // Called last so the poll stops once both children have finished within this tick.
    UpdatePolling();
}

void frmCompilerSearch::UpdatePolling()
{
    if (command_ || version_) {
        if (!tmrPoll_.isActive()) tmrPoll_.start();
    } else {
        tmrPoll_.stop();
    }
}

void frmCompilerSearch::ShowStatus(const std::string& text, bool found)
{
    QPalette palette = status_->palette();
    palette.setColor(QPalette::Text, found ? kFoundGreen : kNotFoundRed);
    status_->setPalette(palette);
    status_->setText(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

void frmCompilerSearch::EndChildren()
{
    tmrTask_.stop();
    tmrPoll_.stop();
    if (command_) command_->Kill();
    command_.reset();
    commandPid_ = 0;
    if (version_) version_->Kill();
    version_.reset();
}

void frmCompilerSearch::Ok()
{
    EndChildren();
    // The stored path comes from the last clicked line; pShow clears it, so without a click this
    // stores an empty path.
    search_.pSetPath(chosenPath_);
    close();
}

void frmCompilerSearch::closeEvent(QCloseEvent* event)
{
    EndChildren();
    QWidget::closeEvent(event);
}

void frmCompilerSearch::paintEvent(QPaintEvent*)
{
    // The whole window is filled light grey on each paint, and the child controls draw over it.
    QPainter p(this);
    p.fillRect(rect(), kBackground);
}

}  // namespace pennix
