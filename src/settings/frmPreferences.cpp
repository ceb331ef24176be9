/*
 * Builds the Preferences tool window: a category list over pages of framed option groups whose
 * check boxes, lists and text boxes are bound by index to settings fields. Fill copies the
 * settings into the controls with filling_ set, so the change handlers ignore the signals that
 * causes. A user change goes through PrefsCheckField, PrefsListStore or state_ into settings_,
 * marks its section in state_ and restarts the single-shot save timer; when it fires, state_
 * writes through host_.WriteSettings. Period and key code text are instead armed for a delayed
 * check on tmrCheckValue_. The interpreter version is queried through version_ and polled every 50
 * ms. Closing, or showing again while open, first settles pending checks and saves.
 */
#include "settings/frmPreferences.h"

#include "platform/FileDialogs.h"
#include "platform/Fonts.h"
#include "settings/modIniFileJX.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormSmallStyle.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTime>
#include <QValidator>

namespace pennix {
namespace {

constexpr int kFrameLeft = 10;
// Leaves a 10-pixel margin on each side of the window.
constexpr int kFrameWidth = frmPreferences::kWidth - 2 * kFrameLeft;
constexpr int kFrameTitle = 24;
constexpr int kRowPitch = 26;
constexpr int kFrameGap = 8;
constexpr int kListTop = 62;
// Four rows of 18-pixel items plus 6 pixels.
constexpr int kListHeight = 4 * 18 + 6;
constexpr int kPagesTop = kListTop + kListHeight + 8;
constexpr int kStatusTop = frmPreferences::kHeight - 62;
constexpr int kBottomTop = frmPreferences::kHeight - 31;
// Pages end 8 pixels above the status row.
constexpr int kPagesBottom = kStatusTop - 8;
constexpr int kVersionPollMs = 50;
constexpr int kFieldLeft = 130;

const char* const kCaptions[frmPreferences::kFrameCount] = {
    "Editor Mode", "Compiler / Interpreter Path", "Editor", "Super Advanced Features", "Auto Complete",
    "Projects Folder", "Editor Appearance", "Sound", "Auto Save", "Circuit Python", "Process Auto Close",
    "Error Handling", "Keep Awake"};
// Rows of controls per frame; 0 hides the frame (its category is not offered).
const int kRows[frmPreferences::kFrameCount] = {1, 4, 3, 3, 5, 3, 2, 3, 2, 2, 2, 0, 3};

// The 0xRRGGBB value is split into its three bytes.
QColor ToQColor(std::uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// A frame of one category: its caption on top, #E0E0E0, or #80FFFF with a 3-pixel #8080FF outline
// while highlighted.
class PrefsFrameBox final : public QWidget {
public:
    PrefsFrameBox(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {}
    void setHighlighted(bool on)
    {
        // Repaints only when the state actually changes.
        if (on == highlighted_) return;
        highlighted_ = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), highlighted_ ? QColor(0x80, 0xFF, 0xFF) : QColor(0xE0, 0xE0, 0xE0));
        if (highlighted_) {
            QPen pen(QColor(0x80, 0x80, 0xFF));
            pen.setWidth(3);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            // The rectangle is inset so the 3-pixel pen stays inside the widget.
            p.drawRect(rect().adjusted(1, 1, -2, -2));
        } else {
            p.setPen(QColor(0xA0, 0xA0, 0xA0));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        QFont font = MakeFont("Arial", 13);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(8, 3, width() - 16, 18), Qt::AlignLeft | Qt::AlignVCenter, caption_);
    }

private:
    QString caption_;
    bool highlighted_ = false;
};

// Typing may not make a text longer than the box's limit, but a longer text set by filling stays
// whole and can still be shortened.
class LengthLimit final : public QValidator {
public:
    LengthLimit(int limit, QLineEdit* box) : QValidator(box), limit_(limit), box_(box) {}
    State validate(QString& input, int&) const override
    {
        // Input is accepted when it is within the limit or no longer than the current text. With a
        // limit of 50 and a filled text of 60, an edit to 59 is accepted and one to 61 is refused.
        return input.size() <= limit_ || input.size() <= box_->text().size() ? Acceptable : Invalid;
    }

private:
    int limit_;
    QLineEdit* box_;
};

// Row 2 gives 24 + 2 × 26 = 76.
int RowY(int row) { return kFrameTitle + row * kRowPitch; }

}  // namespace

frmPreferences::frmPreferences(Settings& settings, PreferencesHost& host, FileDialogs& dialogs,
                               ChildProcessFactory makeChild, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      settings_(settings),
      host_(host),
      dialogs_(dialogs),
      state_(settings, [this](std::uint32_t sections) { host_.WriteSettings(sections); }),
      version_(std::move(makeChild))
{
    setObjectName("frmPreferences");
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(pal);

    frame_ = new ctlFormSmallStyle(this);
    frame_->setuCaption("Preferences");
    frame_->setuShowHelp(true);
    frame_->setuRaiseEventForClose(true);
    frame_->pRefresh();
    connect(frame_, &ctlFormSmallStyle::CloseRequest, this, &QWidget::close);
    connect(frame_, &ctlFormSmallStyle::HelpShow, this, [this] { host_.ShowHelp(kHelpTopic, "", 100, 50); });

    const QFont font = MakeFont("Arial", 12);
    const char* guidance[2] = {"Settings for additional features are accessible using the gear icon",
                               "on other windows, such as the Terminal, Clipboards, etc."};
    for (int i = 0; i < 2; ++i) {
        auto* line = new QLabel(guidance[i], this);
        line->setFont(font);
        line->setGeometry(10, 28 + i * 15, kWidth - 20, 15);
    }

    categories_ = new QListWidget(this);
    categories_->setObjectName("lstCategory");
    categories_->setFont(font);
    categories_->setFlow(QListView::LeftToRight);
    categories_->setWrapping(true);
    categories_->setResizeMode(QListView::Adjust);
    // Each cell is a third of the list's width, so three categories fit per row. The 12 offered
    // categories make four rows, which matches kListHeight.
    categories_->setGridSize(QSize((kWidth - 24) / 3, 18));
    categories_->setGeometry(10, kListTop, kWidth - 20, kListHeight);
    categories_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    categories_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int f = 0; f < kFrameCount; ++f) {
        if (kRows[f] == 0) continue;
        auto* item = new QListWidgetItem(QString(kCaptions[f]) + " ", categories_);
        // The frame number is kept on the item because skipping hidden frame 11 makes list rows
        // differ from frame numbers.
        item->setData(Qt::UserRole, f);
    }
    connect(categories_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pShowCategory(item->data(Qt::UserRole).toInt()); });
    connect(categories_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // Ignored while filling. Highlight also blocks signals when it sets the current item, so
        // this does not call back into pShowCategory.
        if (item != nullptr && !filling_) pShowCategory(item->data(Qt::UserRole).toInt());
    });

    BuildFrames();
    LayOutPages();

    auto* statusLabel = new QLabel("Last save:", this);
    statusLabel->setFont(font);
    statusLabel->setGeometry(10, kStatusTop + 2, 80, 18);
    statuses_[3] = new QLineEdit(this);
    statuses_[3]->setObjectName("txtStatus3");
    statuses_[3]->setReadOnly(true);
    statuses_[3]->setFocusPolicy(Qt::NoFocus);
    statuses_[3]->setFont(font);
    statuses_[3]->setGeometry(90, kStatusTop, 200, 22);

    bottom_ = new ctlButtonGroup(this);
    bottom_->pSetReturnFocusWnd(this);
    ButtonGroupSetup setup;
    setup.Count = 3;
    setup.Caption[0] = "Set Custom Color Scheme";
    setup.Caption[1] = "View Pennix.ini";
    setup.Caption[2] = "OK";
    setup.Width[0] = 170;
    setup.Width[1] = 110;
    setup.Width[2] = 60;
    setup.Gap[0] = 8;
    setup.Gap[1] = 8;
    setup.PosX = (kWidth - 356) / 2;
    setup.PosY = kBottomTop;
    bottom_->pSetBtnGrpProps(setup);
    connect(bottom_, &ctlButtonGroup::BtnClick, this, &frmPreferences::BottomButton);

    // Both timers are made single-shot with the save delay, then the check timer's interval is
    // overwritten, so this order matters.
    for (QTimer* timer : {&tmrSaveValue_, &tmrCheckValue_}) {
        timer->setSingleShot(true);
        timer->setInterval(kSaveDelayMs);
    }
    tmrCheckValue_.setInterval(kCheckDelayMs);
    connect(&tmrSaveValue_, &QTimer::timeout, this, &frmPreferences::SaveTimerFired);
    connect(&tmrCheckValue_, &QTimer::timeout, this, &frmPreferences::CheckTimerFired);
    tmrVersion_.setInterval(kVersionPollMs);
    connect(&tmrVersion_, &QTimer::timeout, this, [this] {
        // pPoll returns true once the query is over; the timer then stops and the status is
        // redrawn with the answer.
        if (!version_.pPoll(kVersionPollMs)) return;
        tmrVersion_.stop();
        ShowInterpreterStatus();
    });
}

frmPreferences::~frmPreferences() = default;

void frmPreferences::BuildFrames()
{
    const QFont font = MakeFont("Arial", 12);
    for (int f = 0; f < kFrameCount; ++f) {
        auto* box = new PrefsFrameBox(kCaptions[f], this);
        box->setObjectName(QString("fraFrame%1").arg(f));
        // Frame height is 24 + rows × 26 + 6; for example, four rows give 134 pixels.
        box->setGeometry(kFrameLeft, kPagesTop, kFrameWidth, kFrameTitle + kRows[f] * kRowPitch + 6);
        box->installEventFilter(this);
        frames_[static_cast<std::size_t>(f)] = box;
    }
    const auto frameAt = [this](int f) { return frames_[static_cast<std::size_t>(f)]; };
    const auto label = [&](int f, int row, const QString& text, int x = 8, int width = 120) {
        auto* l = new QLabel(text, frameAt(f));
        l->setFont(font);
        l->setGeometry(x, RowY(row) + 2, width, 18);
        return l;
    };
    const auto check = [&](int f, int index, int row, const QString& caption, int x = 8, int width = 200) {
        auto* c = new QCheckBox(caption, frameAt(f));
        c->setObjectName(QString("chkValue%1").arg(index));
        c->setFont(font);
        c->setGeometry(x, RowY(row), width, 22);
        // index is the control's number across all frames, not its frame; the handlers map it to a
        // settings field.
        connect(c, &QCheckBox::toggled, this, [this, index](bool on) { CheckChanged(index, on); });
        checks_[static_cast<std::size_t>(index)] = c;
    };
    const auto combo = [&](int f, int index, int row, const QStringList& items, int x = kFieldLeft,
                           int width = 180) {
        auto* c = new QComboBox(frameAt(f));
        c->setObjectName(QString("cboValue%1").arg(index));
        c->setFont(font);
        c->addItems(items);
        c->setGeometry(x, RowY(row), width, 22);
        connect(c, &QComboBox::currentIndexChanged, this, [this, index](int row) { ListChanged(index, row); });
        lists_[static_cast<std::size_t>(index)] = c;
    };
    const auto text = [&](int f, int index, int row, int limit, int x = kFieldLeft, int width = -1) {
        auto* t = new QLineEdit(frameAt(f));
        t->setObjectName(QString("txtValue%1").arg(index));
        t->setFont(font);
        if (limit > 0) t->setValidator(new LengthLimit(limit, t));
        t->setGeometry(x, RowY(row), width > 0 ? width : kFrameWidth - x - 8, 22);
        connect(t, &QLineEdit::textEdited, this, [this, index](const QString& s) { TextEdited(index, s); });
        texts_[static_cast<std::size_t>(index)] = t;
    };
    const auto status = [&](int f, int index, int row, int x = kFieldLeft) {
        auto* s = new QLineEdit(frameAt(f));
        s->setObjectName(QString("txtStatus%1").arg(index));
        s->setFont(font);
        s->setReadOnly(true);
        s->setGeometry(x, RowY(row), kFrameWidth - x - 8, 22);
        statuses_[static_cast<std::size_t>(index)] = s;
    };
    const auto buttons = [&](int f, int row, const std::vector<std::string>& captions, bool help) {
        auto* group = new ctlButtonGroup(frameAt(f));
        group->pSetReturnFocusWnd(this);
        ButtonGroupSetup setup;
        int count = 0;
        for (const std::string& caption : captions) {
            setup.Caption[static_cast<std::size_t>(count)] = caption;
            // Each button is 10 pixels plus 8 per character; "Find Paths" is 10 + 80 = 90.
            setup.Width[static_cast<std::size_t>(count)] = 10 + 8 * static_cast<int>(caption.size());
            setup.Gap[static_cast<std::size_t>(count)] = 6;
            ++count;
        }
        // The "?" button always comes last, so with one caption it is index 1. FrameButton treats
        // index 0 as the action and any other index as help.
        if (help) {
            setup.Caption[static_cast<std::size_t>(count)] = "?";
            setup.Width[static_cast<std::size_t>(count)] = 22;
            ++count;
        }
        setup.Count = count;
        setup.HeightClass = 1;
        int width = 0;
        // Widths are summed with 6-pixel gaps between buttons, and the group is right-aligned 8
        // pixels inside the frame. "Find Paths" plus "?" is 90 + 6 + 22 = 118, so PosX is
        // kFrameWidth − 126.
        for (int i = 0; i < count; ++i) width += setup.Width[static_cast<std::size_t>(i)] + (i + 1 < count ? 6 : 0);
        setup.PosX = kFrameWidth - 8 - width;
        setup.PosY = RowY(row);
        group->pSetBtnGrpProps(setup);
        connect(group, &ctlButtonGroup::BtnClick, this, [this, f](int index) { FrameButton(f, index); });
        frameButtons_[static_cast<std::size_t>(f)] = group;
    };

    // 0 Editor Mode
    label(0, 0, "Default:");
    combo(0, 9, 0, {"Python", "Circuit Python", "CNC G-Code", "Text"});
    // 1 Compiler / Interpreter Path
    text(1, 0, 0, 0, 8);
    texts_[0]->setPlaceholderText("Not Set");
    // The path is committed on editingFinished, when Enter is pressed or focus leaves the box,
    // rather than on each keystroke.
    connect(texts_[0], &QLineEdit::editingFinished, this, &frmPreferences::InterpreterPathCommitted);
    label(1, 1, "File:");
    status(1, 0, 1);
    label(1, 2, "Options overide:");
    text(1, 1, 2, 50);
    buttons(1, 3, {"Find Paths"}, true);
    // 2 Editor
    label(2, 0, "Tab Expand:");
    combo(2, 2, 0, {"1 Space", "2 Spaces", "3 Spaces", "4 Spaces"}, kFieldLeft, 120);
    // With no captions, the only button is "?" at index 0, and FrameButton shows help for frame 2
    // whatever the index.
    buttons(2, 0, {}, true);
    check(2, 0, 1, "Auto add  )  and  ]");
    check(2, 1, 1, "Auto add \"  and  '", 220);
    check(2, 2, 2, "Auto indent");
    check(2, 6, 2, "Multi-line comment", 220);
    // 3 Super Advanced Features
    label(3, 0, "Inactivity delay:");
    combo(3, 0, 0, QString("10 seconds,30 seconds, 1 minute, 5 minutes,10 minutes,30 minutes,60 minutes")
                       .split(',', Qt::SkipEmptyParts), kFieldLeft, 120);
    buttons(3, 0, {}, true);
    label(3, 1, "Run:");
    combo(3, 1, 1, {"Digital Rain", "Bouncy House", "Mosh Pit"}, kFieldLeft, 120);
    check(3, 8, 2, "Health Bar");
    check(3, 9, 2, "Victory", 220);
    // 4 Auto Complete
    check(4, 3, 0, "Enabled", 8, 100);
    label(4, 0, "Delay:", 220, 50);
    combo(4, 6, 0, QString("None,200ms,400ms,600ms,800ms,1000ms,1200ms,1400ms,1600ms,1800ms,2000ms")
                       .split(',', Qt::SkipEmptyParts), 270, 100);
    check(4, 4, 1, "Use below file");
    label(4, 2, "File:");
    text(4, 3, 2, 200);
    label(4, 3, "Status:");
    status(4, 1, 3);
    buttons(4, 4, {"Open File"}, true);
    // 5 Projects Folder
    label(5, 0, "Path:");
    text(5, 4, 0, 200);
    label(5, 1, "Status:");
    status(5, 2, 1);
    buttons(5, 2, {"Select Folder"}, true);
    // 6 Editor Appearance
    label(6, 0, "Style:");
    combo(6, 7, 0, {"Bubble", "Flat"}, kFieldLeft, 120);
    check(6, 15, 1, "Highlight selected line");
    // 7 Sound
    combo(7, 4, 0, {"No sound", "Sound on every key press", "Sound on deletes and cuts"}, 8, 250);
    check(7, 11, 1, "Start up", 8, 100);
    check(7, 12, 1, "Error", 120, 100);
    check(7, 13, 1, "Victory", 230, 100);
    buttons(7, 2, {"Set Sound Type"}, false);
    // 8 Auto Save
    check(8, 7, 0, "Upon Run");
    label(8, 1, "Timed Save:");
    combo(8, 8, 1, {"Never", "5 Minutes", "10 Minutes", "15 Minutes"}, kFieldLeft, 120);
    // 9 Circuit Python
    check(9, 5, 0, "Enabled");
    // The Circuit Python "Enabled" box exists and is filled, but it is never shown.
    checks_[5]->hide();
    label(9, 0, "Drive:");
    text(9, 2, 0, 200);
    label(9, 1, "Baud:");
    combo(9, 5, 1, {"9600", "115200"}, kFieldLeft, 120);
    // 10 Process Auto Close
    check(10, 10, 0, "Enabled");
    label(10, 1, "Window name:");
    text(10, 5, 1, 50);
    // 11 Error Handling (hidden)
    label(11, 0, "On Error:");
    combo(11, 3, 0, {"Allow fixing the code", "You must start over"});
    // 12 Keep Awake
    check(12, 14, 0, "Enabled");
    label(12, 1, "Period (minutes):");
    // A limit of 0 installs no LengthLimit validator.
    text(12, 6, 1, 0, kFieldLeft, 60);
    label(12, 1, "(10 to 120)", 200, 200);
    label(12, 2, "Key code (Hex):");
    text(12, 7, 2, 0, kFieldLeft, 60);
    label(12, 2, "(0x91=Scroll lock, 0x90=Num lock)", 200, 250);

    for (QLineEdit* s : statuses_) {
        if (s != nullptr) s->setFocusPolicy(Qt::NoFocus);
    }
    // Clicking or entering anything in a frame highlights its category.
    for (QWidget* box : frames_) {
        // This must run after every control is built. The filter on each child lets a click or
        // focus anywhere in a frame reach eventFilter.
        for (QWidget* child : box->findChildren<QWidget*>()) child->installEventFilter(this);
    }
}

void frmPreferences::LayOutPages()
{
    std::vector<int> heights;
    // Frames with no rows are passed as height 0.
    for (int f = 0; f < kFrameCount; ++f) heights.push_back(kRows[f] == 0 ? 0 : frames_[f]->height());
    pages_ = PrefsPages(heights, kFrameGap, kPagesBottom - kPagesTop);
    std::vector<int> used;
    for (int f = 0; f < kFrameCount; ++f) {
        QWidget* box = frames_[static_cast<std::size_t>(f)];
        const int page = pages_[static_cast<std::size_t>(f)];
        // A frame given a negative page is hidden and takes no room on any page.
        if (page < 0) {
            box->hide();
            continue;
        }
        // used holds the running top of each page and grows as pages are first met.
        if (static_cast<int>(used.size()) <= page) used.resize(static_cast<std::size_t>(page) + 1, 0);
        int& y = used[static_cast<std::size_t>(page)];
        box->move(kFrameLeft, kPagesTop + y);
        y += box->height() + kFrameGap;
        // Only the frames of the current page are visible.
        box->setVisible(page == page_);
    }
}

void frmPreferences::pShowCategory(int frame)
{
    // Frame numbers out of range, and frames that have no page, are ignored.
    if (frame < 0 || frame >= kFrameCount || pages_[static_cast<std::size_t>(frame)] < 0) return;
    page_ = pages_[static_cast<std::size_t>(frame)];
    for (int f = 0; f < kFrameCount; ++f) frames_[static_cast<std::size_t>(f)]->setVisible(pages_[f] == page_);
    Highlight(frame);
}

void frmPreferences::Highlight(int frame)
{
    highlighted_ = frame;
    for (int f = 0; f < kFrameCount; ++f)
        static_cast<PrefsFrameBox*>(frames_[static_cast<std::size_t>(f)])->setHighlighted(f == frame);
    for (int row = 0; row < categories_->count(); ++row) {
        QListWidgetItem* item = categories_->item(row);
        if (item->data(Qt::UserRole).toInt() != frame) continue;
        // The blocker keeps currentItemChanged from reaching pShowCategory again.
        const QSignalBlocker quiet(categories_);
        categories_->setCurrentItem(item);
    }
}

bool frmPreferences::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) {
        for (int f = 0; f < kFrameCount; ++f) {
            QWidget* box = frames_[static_cast<std::size_t>(f)];
            if (watched == box || box->isAncestorOf(qobject_cast<QWidget*>(watched))) {
                // Only the first frame that holds the widget counts, and it is highlighted only
                // when it changes.
                if (f != highlighted_) Highlight(f);
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmPreferences::pShow(QWidget* owner, int left, int top, bool atScreenTop)
{
    // Showing again while open settles what was typed before the boxes are refilled.
    if (isVisible()) {
        if (state_.pendingCheck() != modPreferences::TextCheck::None) CheckTimerFired();
        if (state_.waiting() != 0) SaveTimerFired();
    }
    Fill();
    if (atScreenTop) top = 10;
    // The offset is taken from the owner's outer top-left. With left and top both 0 the window
    // keeps its place; atScreenTop forces top to 10 first.
    if (owner != nullptr && (left > 0 || top > 0)) move(owner->frameGeometry().topLeft() + QPoint(left, top));
    // The window stays on top exactly when its owner does.
    if (owner != nullptr) frame_->setuStayOnTop((owner->windowFlags() & Qt::WindowStaysOnTopHint) != 0);
    show();
    raise();
    activateWindow();
}

void frmPreferences::Fill()
{
    filling_ = true;
    const Settings& s = settings_;
    texts_[0]->setText(QString::fromStdString(s.General.PythonPath));
    texts_[0]->setModified(false);
    // Boxes 1 to 5 map to text fields through PrefsTextField. Boxes 6 and 7 are filled directly,
    // since the period is stored as a number.
    for (int index = 1; index <= 5; ++index) {
        if (const std::string* field = PrefsTextField(settings_, index, nullptr))
            texts_[static_cast<std::size_t>(index)]->setText(QString::fromStdString(*field));
    }
    texts_[6]->setText(QString::number(s.KeepAwake.Period));
    texts_[7]->setText(QString::fromStdString(s.KeepAwake.KeyCode));
    RefreshStatuses();
    for (int index = 0; index < static_cast<int>(checks_.size()); ++index) {
        if (bool* field = PrefsCheckField(settings_, index, nullptr)) checks_[static_cast<std::size_t>(index)]->setChecked(*field);
    }
    for (int index = 0; index < static_cast<int>(lists_.size()); ++index)
        lists_[static_cast<std::size_t>(index)]->setCurrentIndex(PrefsListRow(settings_, index));
    filling_ = false;
}

void frmPreferences::RefreshStatuses()
{
    ShowInterpreterStatus();
    StartVersionQuery();
    ShowStatus(2, PrefsProjectsStatus(settings_.Projects.Path));
}

void frmPreferences::ShowStatus(int index, const PrefsStatus& status)
{
    QLineEdit* box = statuses_[static_cast<std::size_t>(index)];
    box->setText(QString::fromStdString(status.text));
    // A status longer than its box reads from its start, not from the middle of a word.
    box->setCursorPosition(0);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Text, ToQColor(status.colour));
    box->setPalette(pal);
}

void frmPreferences::ShowInterpreterStatus()
{
    const std::string& path = settings_.General.PythonPath;
    // A version is shown only when the last query was for the current path; otherwise the status
    // is built with an empty version.
    const std::string version = version_.path() == path ? version_.version() : std::string();
    ShowStatus(0, PrefsInterpreterStatus(path, version));
}

void frmPreferences::StartVersionQuery()
{
    // The answer may take seconds: the window shows at once and the version follows.
    tmrVersion_.stop();
    // Polling starts only when pStart returns a positive value.
    if (version_.pStart(settings_.General.PythonPath) > 0) tmrVersion_.start();
}

void frmPreferences::CheckChanged(int index, bool on)
{
    if (filling_) return;
    std::uint32_t section = 0;
    bool* field = PrefsCheckField(settings_, index, &section);
    // Indices with no field or no section are ignored.
    if (field == nullptr || section == 0) return;
    *field = on;
    state_.pSettingChanged(section);
    tmrSaveValue_.start();
    // Editor settings notify the host at once, while the file write waits for the save timer.
    if (section == kSecEditor) host_.EditorSettingsChanged();
}

void frmPreferences::ListChanged(int index, int row)
{
    if (filling_) return;
    const std::uint32_t section = PrefsListStore(settings_, index, row);
    if (section == 0) return;
    state_.pSettingChanged(section);
    tmrSaveValue_.start();
    // Lists 2, 4, 7 and 9 (tab expand, sound, style and editor mode) affect the editor, so the
    // host is told at once.
    if (index == 2 || index == 4 || index == 7 || index == 9) host_.EditorSettingsChanged();
}

void frmPreferences::TextEdited(int index, const QString& text)
{
    if (filling_) return;
    // Period and key code are not stored per keystroke but armed for a delayed check. A pending
    // check of the other box is settled first, so only one is pending at a time.
    if (index == 6 || index == 7) {
        const auto which = index == 6 ? modPreferences::TextCheck::Period : modPreferences::TextCheck::KeyCode;
        const modPreferences::TextCheck other = state_.pendingCheck();
        if (other != modPreferences::TextCheck::None && other != which) CheckTimerFired();
        state_.pTextCheckArm(which, text.toStdString());
        tmrCheckValue_.start();
        return;
    }
    // A change to the projects path refreshes its status at once.
    if (state_.pTextChanged(index, text.toStdString()) == kSecProjects)
        ShowStatus(2, PrefsProjectsStatus(settings_.Projects.Path));
}

void frmPreferences::InterpreterPathCommitted()
{
    QLineEdit* box = texts_[0];
    // Only edited text is committed. Clearing the modified flag keeps a second editingFinished
    // from repeating the commit.
    if (filling_ || !box->isModified()) return;
    box->setModified(false);
    std::string reason;
    // A non-zero result shows the reason in red, and no version query starts.
    if (state_.pInterpreterPathEntered(box->text().toStdString(), &reason) != 0) {
        ShowStatus(0, {reason, kPrefsRed});
        return;
    }
    ShowInterpreterStatus();
    StartVersionQuery();
}

void frmPreferences::CheckTimerFired()
{
    tmrCheckValue_.stop();
    const modPreferences::TextCheck which = state_.pendingCheck();
    if (which == modPreferences::TextCheck::None) return;
    const std::string shown = state_.pCheckTimerFired();
    filling_ = true;
    // The text from the check replaces what was typed, with filling_ set so it counts as filling,
    // not as an edit.
    texts_[which == modPreferences::TextCheck::Period ? 6 : 7]->setText(QString::fromStdString(shown));
    filling_ = false;
    // The check's result goes through the usual delayed save.
    tmrSaveValue_.start();
}

void frmPreferences::SaveTimerFired()
{
    tmrSaveValue_.stop();
    // A zero result means nothing was written, so the last-save time stays as it was.
    if (state_.pSaveTimerFired() == 0) return;
    const QTime now = QTime::currentTime();
    statuses_[3]->setText(QString::fromStdString(PrefsUpdatedText(now.hour(), now.minute(), now.second())));
}

void frmPreferences::closeEvent(QCloseEvent* event)
{
    // Whatever was typed or ticked counts, however quickly the window is closed.
    InterpreterPathCommitted();
    if (state_.pendingCheck() != modPreferences::TextCheck::None) CheckTimerFired();
    SaveTimerFired();
    tmrVersion_.stop();
    // Any running version query is stopped along with its poll timer.
    version_.pCancel();
    event->accept();
}

void frmPreferences::pSetPath(const std::string& path)
{
    settings_.General.PythonPath = path;
    // This path is written at once rather than through the save timer.
    host_.WriteSettings(kSecGeneral);
    pRefreshInterpreterPath();
}

void frmPreferences::pRefreshInterpreterPath()
{
    filling_ = true;
    texts_[0]->setText(QString::fromStdString(settings_.General.PythonPath));
    texts_[0]->setModified(false);
    filling_ = false;
    ShowInterpreterStatus();
    StartVersionQuery();
}

void frmPreferences::pSetAutoCompleteFile(const std::string& path) { SetTextByCode(3, path); }

void frmPreferences::pSetAutoCompleteStatus(const std::string& text, std::uint32_t colour)
{
    ShowStatus(1, {text, colour});
}

void frmPreferences::SetTextByCode(int index, const std::string& text)
{
    filling_ = true;
    texts_[static_cast<std::size_t>(index)]->setText(QString::fromStdString(text));
    filling_ = false;
    // filling_ covers only setText. TextEdited then runs unguarded, so text set by code takes the
    // same route as typing.
    TextEdited(index, QString::fromStdString(text));
}

void frmPreferences::SelectFolder()
{
    const std::string& current = settings_.Projects.Path;
    // The dialog starts in the current folder only when it names an existing directory.
    const std::string start = !current.empty() && QFileInfo(QString::fromStdString(current)).isDir() ? current : "";
    const std::string chosen = dialogs_.FolderBrowseDialog(this, "Select folder for projects",
                                                           "Click on Documents to select a subfolder.", start,
                                                           NewFolders::Allow);
    // Cancel leaves the projects folder as it was.
    if (chosen.empty()) return;
    SetTextByCode(4, chosen);
}

void frmPreferences::BottomButton(int index)
{
    switch (index) {
    case 0: host_.ShowColorSchemeEditor(); break;
    case 1: host_.OpenSettingsFile(); break;  // a failure shows nothing
    // The default case covers index 2, the OK button.
    default: close(); break;
    }
}

void frmPreferences::FrameButton(int frame, int index)
{
    const auto help = [this](const char* section) { host_.ShowHelp(kHelpTopic, section, 480, 50); };
    switch (frame) {
    case 1:
        if (index == 0) host_.ShowInterpreterSearch();
        else help("Compiler Path");
        break;
    case 2: help("Editor"); break;
    case 3: help("Super Advanced Features"); break;
    case 4:
        if (index == 0) host_.AutoCompleteOpenFile();
        else help("Auto Complete");
        break;
    case 5:
        if (index == 0) SelectFolder();
        else help("Projects Folder");
        break;
    // Frame 7's only button is "Set Sound Type", so any index opens the sound properties.
    case 7: host_.ShowSoundProps(250, 0); break;
    default: break;
    }
}

}  // namespace pennix
