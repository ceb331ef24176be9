/*
 * Builds and drives the list window: the constructor lays out the frame, the read-only header and
 * the list, and wires the list's row changes to the information window. pShow refills both texts
 * from the library with the list's signals blocked, clamps the window pair onto a screen, matches
 * the owner's stay-on-top state and only then selects row 0, which is what opens the information
 * window through ShowInfo. Enter and Escape reach InsertCurrent and Dismiss through the event
 * filter, and moving or hiding the list carries the information window along.
 */
#include "language/frmAutoComplete.h"

#include "language/frmAutoCompleteFuncInfo.h"
#include "language/modAutoComplete.h"
#include "platform/Fonts.h"
#include "ui/ctlFormSmallStyle.h"
#include "ui/modSmallFrameRules.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

namespace pennix {

namespace {

constexpr int kHeaderPixels = 12;  // 9 point at 96 dots per inch
constexpr int kListPixels = 13;    // 9.75 point
constexpr int kMargin = 4;
constexpr int kHeaderHeight = 20;

}  // namespace

frmAutoComplete::frmAutoComplete(const modAutoComplete& library, InsertName insert, QWidget* owner)
    : QWidget(owner, Qt::Tool), library_(library), insert_(std::move(insert))
{
    setObjectName("frmAutoComplete");
    setWindowTitle("Auto Complete");
    setFixedSize(kWidth, kHeight);
    AutoCompleteDarkColours(this);
    frame_ = new ctlFormSmallStyle(this);
    frame_->setuCaption("Auto Complete");
    frame_->setuShowHelp(false);
    frame_->setuRaiseEventForClose(true);
    frame_->pRefresh();
    connect(frame_, &ctlFormSmallStyle::CloseRequest, this, &frmAutoComplete::Dismiss);

    // Everything below starts under the frame's caption bar plus one margin.
    const int top = kSmallFrameBarHeight + kMargin;
    header_ = new QLineEdit(this);
    header_->setReadOnly(true);
    header_->setFrame(false);
    header_->setFocusPolicy(Qt::NoFocus);
    header_->setFont(MakeFont("Consolas", kHeaderPixels));
    header_->setGeometry(kMargin + 3, top, kWidth - 2 * kMargin - 6, kHeaderHeight);
    AutoCompleteDarkColours(header_);

    list_ = new QListWidget(this);
    list_->setFont(MakeFont("Consolas", kListPixels));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setGeometry(kMargin + 3, top + kHeaderHeight + kMargin, kWidth - 2 * kMargin - 6,
                       kHeight - top - kHeaderHeight - 2 * kMargin - 3);
    AutoCompleteDarkColours(list_);
    AutoCompleteDarkColours(list_->viewport());
    // The filter sees Enter and Escape before the list handles them itself.
    list_->installEventFilter(this);
    // currentRowChanged fires for clicks, arrow keys and setCurrentRow alike, so every change of
    // highlight refreshes the information text.
    connect(list_, &QListWidget::currentRowChanged, this, &frmAutoComplete::ShowInfo);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { InsertCurrent(); });

    info_ = new frmAutoCompleteFuncInfo(this);
}

void frmAutoComplete::pShow(QPoint at)
{
    header_->setText(AutoCompleteDisplayText(library_.pAutoComplete_GetImportLine()));
    header_->setCursorPosition(0);
    {
        // Blocked so that clearing and refilling emit no row changes, which would call ShowInfo on
        // stale or half-filled rows.
        const QSignalBlocker quiet(list_);
        list_->clear();
        for (int i = 0; i < library_.pAutoComplete_GetFuncCount(); ++i)
            list_->addItem(AutoCompleteDisplayText(library_.pAutoComplete_GetFuncLine(i, false)));
    }
    // Both windows stay on the screen that holds the point: the pair is moved left or up as a whole.
    const QScreen* screen = QGuiApplication::screenAt(at);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect avail = screen->availableGeometry();
        const int pairWidth = kWidth + frmAutoCompleteFuncInfo::kWidth;
        // Clamped so the pair's right edge stays inside: with the available right edge at 1919 and
        // a pair width of 330 + 440 = 770, x is at most 1150; when the screen is narrower than the
        // pair, the left edge wins.
        at.setX(std::max(avail.left(), std::min(at.x(), avail.right() + 1 - pairWidth)));
        // The list's height is enough here, because the information window is shown at that same
        // height beside it.
        at.setY(std::max(avail.top(), std::min(at.y(), avail.bottom() + 1 - kHeight)));
    }
    // Above the owner, and above everything when the owner is.
    const bool onTop = parentWidget() != nullptr && parentWidget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (frame_->uStayOnTop() != onTop) frame_->setuStayOnTop(onTop);
    if (info_) info_->pSetStayOnTop(onTop);
    move(at);
    show();
    raise();
    activateWindow();
    list_->setFocus();
    // Resetting to -1 first makes the following setCurrentRow(0) a real change, so ShowInfo runs
    // even when row 0 was already current.
    list_->setCurrentRow(-1);
    if (list_->count() > 0) list_->setCurrentRow(0);
    else ShowInfo(-1);
}

void frmAutoComplete::pCloseAll()
{
    if (info_) info_->hide();
    hide();
}

frmAutoCompleteFuncInfo* frmAutoComplete::infoWindow() const
{
    return info_.data();
}

QString frmAutoComplete::headerText() const
{
    return header_->text();
}

void frmAutoComplete::ShowInfo(int row)
{
    // Row changes while the list is hidden do not open the information window.
    if (!info_ || !isVisible()) return;
    info_->pUpdateText(library_.pAutoComplete_GetFuncLine(row, false), library_.pAutoComplete_GetFuncInfo(row));
    // Opened at the list's height; PlaceInfo then moves it to the list's right edge, so the point
    // given here does not matter.
    if (!info_->isVisible()) info_->pShow(QPoint(), kHeight);
    PlaceInfo();
}

void frmAutoComplete::PlaceInfo()
{
    // right() + 1 is the first column after the list's frame, so the two frames touch without
    // overlapping.
    if (info_ && info_->isVisible()) info_->move(frameGeometry().right() + 1, frameGeometry().top());
}

void frmAutoComplete::Dismiss()
{
    pCloseAll();
    // The keyboard goes back to the text.
    if (QWidget* owner = parentWidget()) owner->activateWindow();
}

void frmAutoComplete::InsertCurrent()
{
    const int row = list_->currentRow();
    if (row < 0) return;
    // Read with the second argument true, unlike the displayed lines, and before the windows
    // close.
    const std::string name = library_.pAutoComplete_GetFuncLine(row, true);
    pCloseAll();
    // Called last, so the caller's routine can move the focus once both windows are hidden.
    if (insert_) insert_(name);
}

bool frmAutoComplete::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            InsertCurrent();
            // Returning true keeps the key from reaching the list.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Dismiss();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmAutoComplete::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Every move of the list, by code or by dragging, moves the information window along.
    PlaceInfo();
}

void frmAutoComplete::hideEvent(QHideEvent* event)
{
    // Hiding the list by any route also hides the information window.
    if (info_) info_->hide();
    QWidget::hideEvent(event);
}

}  // namespace pennix
