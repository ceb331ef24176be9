/*
 * Fills a child window with the G-code table report for the shared parse result. Fill asks
 * GCodeCodeListText for the text in the combo box's current mode and shows it read-only. The list
 * refills on pShow, on a change of option, and on pRefresh while the window is visible; closing
 * only hides it. An event filter keeps the option list above the frame's title bar.
 */
#include "gcode/frmGCodeInfo.h"

#include "gcode/modGCodeReport.h"
#include "platform/Fonts.h"
#include "ui/ctlFormStyle.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace pennix {

frmGCodeInfo::frmGCodeInfo(const GCodeResult& result, std::function<void(int, int)> help, QWidget* parent)
    : QWidget(parent, Qt::Window), result_(result), help_(std::move(help))
{
    setObjectName("frmGCodeInfo");
    resize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(32, 32, 32));
    setPalette(pal);

    frame_ = new ctlFormStyle(this);
    frame_->setuCaption("G-Code Info");
    frame_->setuHelpButton(true);
    frame_->setuResizable(true);
    frame_->setuStayOpenOnClose(true);
    frame_->pRefresh();
    // The window's width stays within 300..700 and its height within 300..1000.
    frame_->pUpdateSizeLimits(300, 700, 300, 1000);
    connect(frame_, &ctlFormStyle::CloseRequest, this, &QWidget::hide);
    connect(frame_, &ctlFormStyle::HelpShow, this, [this] {
        // The help opens 40 pixels right of and below the window's corner.
        if (help_) help_(x() + 40, y() + 40);
    });

    options_ = new QComboBox(this);
    options_->setObjectName("cboCodeList");
    options_->addItems({kGCodeListOptionTexts[0], kGCodeListOptionTexts[1]});
    connect(options_, &QComboBox::currentIndexChanged, this, [this] { Fill(); });

    text_ = new QPlainTextEdit(this);
    text_->setObjectName("txtInfo");
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(MakeFont("Consolas", 13));
    // The option list sits in the title bar, which the frame raises each time it lays itself out.
    options_->raise();
    frame_->installEventFilter(this);
}

bool frmGCodeInfo::eventFilter(QObject* watched, QEvent* event)
{
    // A z-order change on the frame means the frame has been raised over the option list, so the
    // list is raised again.
    if (watched == frame_ && event->type() == QEvent::ZOrderChange) options_->raise();
    return QWidget::eventFilter(watched, event);
}

void frmGCodeInfo::pShow(QWidget* owner)
{
    // Without an owner, the window keeps its place and its stay-on-top setting.
    if (owner) {
        frame_->setuStayOnTop(owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        const QPoint at = owner->geometry().topLeft() + QPoint(20, 20);
        frame_->pUpdatePosSize(at.x(), at.y(), width(), height(), ctlFormStyle::Apply::Now);
    }
    Fill();
    show();
    raise();
}

void frmGCodeInfo::pRefresh()
{
    if (isVisible()) Fill();
}

void frmGCodeInfo::Fill()
{
    const std::string list = GCodeCodeListText(result_, options_->currentIndex());
    // Each byte becomes one character. CR LF turns into LF, and one trailing break is dropped so
    // the box does not end in an empty line.
    QString shown = QString::fromLatin1(list.data(), static_cast<qsizetype>(list.size()));
    shown.replace("\r\n", "\n");
    if (shown.endsWith('\n')) shown.chop(1);
    text_->setPlainText(shown);
}

void frmGCodeInfo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The option list sits in the title bar, starting at w - 307 and 220 wide; the text fills the
    // area below the 21-pixel top.
    options_->setGeometry(width() - 307, 1, 220, 19);
    text_->setGeometry(4, 21, width() - 7, height() - 24);
}

}  // namespace pennix
