/*
 * Builds the run log window, a styled frame around a read-only, unwrapped text box, and ties it to
 * the diary. pShow places the window from [Run Log], registers pUpdate as the viewer on the first
 * showing and asks for the whole diary. Unload and the destructor clear the viewer again. A
 * one-second timer feeds the geometry to the place tracker, which updates the record and names the
 * sections the writer saves.
 */
#include "run/frmCodeRunLog.h"
#include "ui/ctlScreenPlace.h"

#include "platform/Fonts.h"
#include "run/modCodeRunLog.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"
#include "ui/ctlFormStyle.h"

#include <QPlainTextEdit>
#include <QScrollBar>

namespace pennix {

namespace {

constexpr int kTextLeft = 4;
constexpr int kTextTop = 21;
constexpr int kConsolas9Pixels = 12;  // 9 point at 96 dpi
constexpr int kSettleTicks = 3;  // [Run Log] is written on the third still tick after a move

}  // namespace

frmCodeRunLog::frmCodeRunLog(modCodeRunLog& log, Settings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), log_(log), settings_(settings), place_(kSecRunLog, kSettleTicks)
{
    setObjectName("frmCodeRunLog");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(16, 0, 16));
    setPalette(pal);

    frame_ = new ctlFormStyle(this);
    frame_->setuCaption("Code Run Log");
    frame_->setuHelpButton(true);  // kept for the look; it opens nothing
    frame_->setuMinimizeButton(false);
    frame_->setuMaximizeButton(false);
    frame_->setuStayOnTopButton(false);
    frame_->setuResizable(true);
    frame_->setuStayOpenOnClose(true);
    frame_->pRefresh();
    frame_->pUpdateSizeLimits(kMinWidth, kMaxWidth, kMinHeight, kMaxHeight);
    connect(frame_, &ctlFormStyle::CloseRequest, this, &frmCodeRunLog::Unload);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName("logText");
    text_->setReadOnly(true);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setFont(MakeFont("Consolas", kConsolas9Pixels));
    QPalette textPal = text_->palette();
    textPal.setColor(QPalette::Base, QColor(16, 0, 16));
    textPal.setColor(QPalette::Text, QColor(224, 224, 224));
    text_->setPalette(textPal);

    props_.setInterval(kPropsMs);
    connect(&props_, &QTimer::timeout, this, &frmCodeRunLog::tmrPropsUpdate_Timer);
}

frmCodeRunLog::~frmCodeRunLog()
{
    // The viewer lambda captures this window, so it is unregistered before the window goes.
    if (shown_) log_.setViewer({});
}

void frmCodeRunLog::pShow(QWidget* owner, int /*left*/, int /*top*/)
{
    WindowPlace& s = settings_.RunLog.Place;
    // A stored size under 100 on either side becomes 300 x 800, and the [Run Log] section goes to
    // the writer so the default is saved.
    if (s.Width < 100 || s.Height < 100) {
        s.Width = kDefaultWidth;
        s.Height = kDefaultHeight;
        if (writer_) writer_(kSecRunLog);
    }
    frame_->setuStayOnTop(owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Out-of-range sizes are clamped only for display; for example, a stored width of 800 shows as
    // 600.
    frame_->pUpdatePosSize(s.PosX, s.PosY, std::clamp(s.Width, kMinWidth, kMaxWidth),
                           std::clamp(s.Height, kMinHeight, kMaxHeight), ctlFormStyle::Apply::Now);
    show();
    raise();
    // Only the first showing since the last Unload registers the viewer and refills from the whole
    // diary; a repeated pShow just raises the window.
    if (!shown_) {
        shown_ = true;
        log_.setViewer([this](const std::string& diary) { pUpdate(diary); });
        log_.pCodeRunLog_ShowAll();
    }
    place_.Start(ToWindowRect(geometry()));
    props_.start();
}

void frmCodeRunLog::pUpdate(const std::string& text)
{
    // Latin-1 maps each byte to one character, so no byte of the diary is dropped as invalid.
    QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    // CR LF is replaced first, then a lone CR, so "a\r\nb" gives one line break rather than two.
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    text_->setPlainText(shown);
    text_->moveCursor(QTextCursor::End);
    text_->ensureCursorVisible();
}

void frmCodeRunLog::Unload()
{
    if (shown_) log_.setViewer({});
    shown_ = false;
    props_.stop();
    hide();
}

QString frmCodeRunLog::text() const
{
    return text_->toPlainText();
}

void frmCodeRunLog::tmrPropsUpdate_Timer()
{
    // Tick returns the SectionFlag bits due for writing, zero when none are due, so the writer
    // runs only when a section must be saved.
    const std::uint32_t due = place_.Tick(ToWindowRect(geometry()), settings_.RunLog.Place);
    if (due && writer_) writer_(due);
}

void frmCodeRunLog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The box starts below the 21-pixel caption strip; 4 + (w - 7) and 21 + (h - 24) leave 3
    // pixels at the right and bottom.
    text_->setGeometry(kTextLeft, kTextTop, width() - 7, height() - 24);
}

}  // namespace pennix
