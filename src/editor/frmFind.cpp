/*
 * Turns the find window's controls into calls on modEditor's find state. The check boxes and the
 * mismatch list write options as they change, a typed or picked term is stored as 8-bit bytes and
 * searched anew, and the buttons step through matches. Each search goes through Run, which shows
 * FindRun's status, reports a match line to the host and rebuilds the term list when the history's
 * length changed. Fill copies the options into the controls with filling_ raised so their handlers
 * stay quiet, and pShow always calls it first.
 */
#include "editor/frmFind.h"

#include "editor/modEditor.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormSmallStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <algorithm>

namespace pennix {

namespace {

// Indexes that BtnClick reports, in the order of the captions set in the constructor.
enum Button { kFindNext = 0, kFindPrevious = 1, kHelp = 2 };

// The buffer is 8-bit: a character outside Latin-1 becomes a control byte, which finds nothing
// (Latin-1 conversion would make it "?", the wildcard).
std::string TermBytes(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // é (U+00E9) becomes byte 0xE9, while € (U+20AC) becomes 0x01.
    for (const QChar c : text) out.push_back(c.unicode() < 256 ? static_cast<char>(c.unicode()) : '\x01');
    return out;
}

QString TermText(const std::string& term)
{
    // Each byte becomes the Latin-1 character of the same value, so TermBytes(TermText(b)) gives
    // back b.
    return QString::fromLatin1(term.data(), static_cast<qsizetype>(term.size()));
}

}  // namespace

frmFind::frmFind(modEditor& editor, Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), editor_(editor), hooks_(std::move(hooks))
{
    setObjectName("frmFind");
    setFixedSize(kWidth, kHeight);
    frame_ = new ctlFormSmallStyle(this);
    frame_->setuCaption("Find");
    frame_->setuShowHelp(true);
    frame_->setuHideWhenClosed(true);
    frame_->pRefresh();
    connect(frame_, &ctlFormSmallStyle::HelpShow, this, [this] {
        if (hooks_.help) hooks_.help();
    });

    cboSearchText_ = new QComboBox(this);
    cboSearchText_->setObjectName("cboSearchText");
    cboSearchText_->setEditable(true);
    // The box never adds entries itself; its list comes only from the history, through
    // FillHistory.
    cboSearchText_->setInsertPolicy(QComboBox::NoInsert);
    cboSearchText_->setGeometry(10, 30, kWidth - 20, 22);
    // textEdited fires on the user's typing only, not on setEditText, so filling the box does not
    // start a search.
    connect(cboSearchText_->lineEdit(), &QLineEdit::textEdited, this, &frmFind::TermTyped);
    connect(cboSearchText_, &QComboBox::activated, this, &frmFind::TermPicked);

    chkMatchCase_ = new QCheckBox("Match case", this);
    chkMatchCase_->setGeometry(10, 62, 150, 20);
    chkWholeWord_ = new QCheckBox("Whole word only", this);
    chkWholeWord_->setGeometry(10, 86, 150, 20);
    connect(chkMatchCase_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) editor_.pFindState().options.matchCase = on;
    });
    connect(chkWholeWord_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) editor_.pFindState().options.wholeWord = on;
    });

    int labelTop = 56;
    for (const char* text : {"Maximum", "character", "mismatches"}) {
        auto* label = new QLabel(text, this);
        label->setGeometry(180, labelTop, 78, 16);
        labelTop += 16;
    }
    cboMismatches_ = new QComboBox(this);
    cboMismatches_->setObjectName("cboValue0");
    // List position equals the mismatch count, from 0 to kFindMismatchMax.
    for (int i = 0; i <= kFindMismatchMax; ++i) cboMismatches_->addItem(QString::number(i));
    cboMismatches_->setGeometry(262, 68, 56, 22);
    connect(cboMismatches_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0) editor_.pFindState().options.maxMismatches = index;
    });

    auto* statusLabel = new QLabel("Status:", this);
    statusLabel->setGeometry(10, 116, 46, 20);
    txtStatus_ = new QLineEdit(this);
    txtStatus_->setObjectName("txtStatus");
    txtStatus_->setReadOnly(true);
    txtStatus_->setGeometry(58, 114, kWidth - 68, 22);

    buttons_ = new ctlButtonGroup(this);
    buttons_->pSetReturnFocusWnd(cboSearchText_);
    ButtonGroupSetup setup;
    setup.Count = 3;
    setup.Caption[0] = "Find Next";
    setup.Caption[1] = "Find Previous";
    setup.Caption[2] = "Help";
    setup.Width[0] = 80;
    setup.Width[1] = 100;
    setup.Width[2] = 56;
    setup.Gap[0] = setup.Gap[1] = 8;
    setup.HeightClass = 1;
    setup.PosX = 10;
    setup.PosY = 148;
    buttons_->pSetBtnGrpProps(setup);
    connect(buttons_, &ctlButtonGroup::BtnClick, this, [this](int index) {
        if (index == kFindNext) Run(FindStep::Next);
        else if (index == kFindPrevious) Run(FindStep::Previous);
        else if (index == kHelp && hooks_.help) hooks_.help();
    });
}

frmFind::~frmFind() = default;

void frmFind::Fill()
{
    filling_ = true;
    const FindOptions& o = editor_.pFindState().options;
    chkMatchCase_->setChecked(o.matchCase);
    chkWholeWord_->setChecked(o.wholeWord);
    cboMismatches_->setCurrentIndex(std::clamp(o.maxMismatches, 0, kFindMismatchMax));
    filling_ = false;
    FillHistory();
}

void frmFind::FillHistory()
{
    // clear() would wipe the edit text, so the typed text is kept and put back afterwards. Index
    // -1 leaves no entry selected over it.
    const QSignalBlocker block(cboSearchText_);
    const QString typed = cboSearchText_->currentText();
    cboSearchText_->clear();
    for (const std::string& term : editor_.FindHistoryList()) cboSearchText_->addItem(TermText(term));
    cboSearchText_->setCurrentIndex(-1);
    cboSearchText_->setEditText(typed);
}

void frmFind::pShow(QWidget* owner, int x, int y, Align align)
{
    Fill();
    const clsEditorBox* doc = editor_.pDocument();
    const QString selected = doc ? TermText(doc->pGetSelectedText()).trimmed() : QString();
    // A selection of "  foo " is taken as "foo". One that spans a line end is not taken, and the
    // box keeps its text.
    const bool takeSelection = !selected.isEmpty() && !selected.contains(QChar('\r')) && !selected.contains(QChar('\n'));
    if (takeSelection) {
        const QSignalBlocker block(cboSearchText_);
        cboSearchText_->setEditText(selected);
    }
    QPoint at(x, y);
    if (owner) {
        const QRect r = owner->frameGeometry();
        // With ToRight, x counts from the owner's right edge. An owner frame at x 100 that is 800
        // wide puts this 330-wide window at 100 + 800 - 330 + x.
        at = align == Align::ToRight ? QPoint(r.x() + r.width() - width() + x, r.y() + y) : r.topLeft() + QPoint(x, y);
        frame_->setuStayOnTop(owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    move(at);
    show();
    raise();
    activateWindow();
    frame_->pRefresh();
    if (takeSelection) {
        editor_.pFindState().term = TermBytes(selected);
        Run(FindStep::New);
    }
}

void frmFind::pUpdateStatus(const std::string& text)
{
    txtStatus_->setText(TermText(text));
}

void frmFind::Run(FindStep step)
{
    // The term list is rebuilt only when FindRun changed the history's length.
    const std::size_t held = editor_.FindHistoryList().size();
    const FindResult r = editor_.FindRun(step);
    pUpdateStatus(r.status);
    // A result above zero means a match, and matchLine is zero-based.
    if (r.result > 0 && hooks_.matchShown) hooks_.matchShown(r.matchLine);
    if (editor_.FindHistoryList().size() != held) FillHistory();
}

void frmFind::TermTyped(const QString& text)
{
    // Blank typing leaves the stored term as it was and does not search.
    if (filling_ || text.trimmed().isEmpty()) return;
    editor_.pFindState().term = TermBytes(text);
    Run(FindStep::New);
}

void frmFind::TermPicked(int index)
{
    if (filling_ || index < 0) return;
    // The picked entry's text is read by index from the list.
    editor_.pFindState().term = TermBytes(cboSearchText_->itemText(index));
    Run(FindStep::New);
}

void frmFind::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Fills the whole window with its palette's window colour; nothing else is drawn here.
    p.fillRect(rect(), palette().window());
}

}  // namespace pennix
