/*
 * Builds and runs the numbered alert window. pUpdate creates a window that deletes itself when
 * closed, places it, fills it through Apply and shows it. Apply takes the block's view and sets
 * the caption, the body text and its font, and a centred row of buttons. The button group's click
 * reaches ButtonPressed, which hands (number, index) once to the owner if the owner is a
 * MessageOwner, then closes the window. A count of live windows, raised in the constructor and
 * lowered in the destructor, answers IsShowing.
 */
#include "ui/frmMessage.h"

#include "platform/Fonts.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormSmallStyle.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>

namespace pennix {

namespace {

// Count of message windows that exist. It stays positive from construction until the self-deleting
// window is destroyed after closing.
int g_showing = 0;

// Layout in pixels inside the kWidth x kHeight window: the icon box at the left, the text area to
// its right, and the button row near the bottom edge.
constexpr int kIconLeft = 14;
constexpr int kIconTop = 36;
constexpr int kIconSize = 34;
constexpr int kTextLeft = 60;
constexpr int kTextTop = 30;
constexpr int kButtonRowBottomGap = 12;
constexpr int kButtonGap = 8;
constexpr int kButtonRowHeight = 21;
constexpr int kDefaultFontSize = 15;

}  // namespace

frmMessage::frmMessage(QWidget* owner) : QWidget(owner, Qt::Window), owner_(owner)
{
    // Counted from construction, so IsShowing is already true before the window is first shown.
    ++g_showing;
    setObjectName("frmMessage");
    setAttribute(Qt::WA_DeleteOnClose);
    // Nothing may change the question's subject before the reply arrives.
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(250, 246, 236));
    setPalette(pal);

    frame_ = new ctlFormSmallStyle(this);

    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setFocusPolicy(Qt::NoFocus);
    text_->setContextMenuPolicy(Qt::NoContextMenu);
    text_->viewport()->setAutoFillBackground(false);
    text_->setStyleSheet("QPlainTextEdit { background: transparent; color: rgb(140, 0, 0); }");
    text_->setFont(MakeFont("Arial", kDefaultFontSize, 700));

    buttons_ = new ctlButtonGroup(this);
    buttons_->pSetReturnFocusWnd(this);
    connect(buttons_, &ctlButtonGroup::BtnClick, this, &frmMessage::ButtonPressed);
}

frmMessage::~frmMessage()
{
    --g_showing;
}

bool frmMessage::IsShowing()
{
    return g_showing > 0;
}

frmMessage* frmMessage::pUpdate(QWidget* owner, int left, int top, MessageBlock block)
{
    auto* window = new frmMessage(owner);
    window->resize(kWidth, kHeight);
    QPoint place;
    // Offsets count only with an owner; e.g. left 20 and top 0 with the owner at (300, 200) place
    // the window at (320, 200). Otherwise it is centred on the owner's screen, or on the primary
    // screen when there is no owner; with no screen at all, place stays (0, 0).
    if ((left > 0 || top > 0) && owner) {
        place = owner->pos() + QPoint(left, top);
    } else if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
        place = screen->availableGeometry().center() - QPoint(kWidth / 2, kHeight / 2);
    }
    // Without this, a stay-on-top owner would cover its own alert.
    if (owner && owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->Apply(MessageViewOf(block));
    window->move(place);
    window->show();
    window->raise();
    return window;
}

void frmMessage::Apply(MessageView view)
{
    number_ = view.number;
    frame_->setuCaption(QString::fromStdString(view.caption));
    frame_->pRefresh();

    QFont font = text_->font();
    // A size of 0 or less and an unset bold keep the constructor's bold Arial.
    if (view.textFontSize > 0) font.setPixelSize(view.textFontSize);
    if (view.textBold.has_value()) font.setBold(*view.textBold);
    text_->setFont(font);
    // The catalogue joins lines with CR LF; the text area wants plain line breaks.
    QString body = QString::fromStdString(view.text);
    body.replace("\r\n", "\n");
    text_->setPlainText(body);
    // The text area runs from (60, 30) to 12 px short of the right edge and 8 px above the button
    // row: 368 x 142 pixels.
    text_->setGeometry(kTextLeft, kTextTop, kWidth - kTextLeft - 12,
                       kHeight - kTextTop - kButtonRowHeight - kButtonRowBottomGap - 8);

    ButtonGroupSetup setup;
    setup.Count = static_cast<int>(view.buttons.size());
    int rowWidth = 0;
    // Only the last button has no trailing gap, so rowWidth is the sum of the widths plus 8
    // between each pair.
    for (std::size_t i = 0; i < view.buttons.size(); ++i) {
        setup.Caption[i] = view.buttons[i].caption;
        setup.Width[i] = view.buttons[i].width;
        setup.Gap[i] = i + 1 < view.buttons.size() ? kButtonGap : 0;
        rowWidth += view.buttons[i].width + setup.Gap[i];
    }
    // Centres the row and never puts it closer than 4 px to the left edge; e.g. two 80 px buttons
    // give a row of 168, so PosX is (440 - 168) / 2 = 136.
    setup.PosX = std::max(4, (kWidth - rowWidth) / 2);
    // The row's top is 213 - 21 - 12 = 180.
    setup.PosY = kHeight - kButtonRowHeight - kButtonRowBottomGap;
    buttons_->pSetBtnGrpProps(setup);
}

QString frmMessage::text() const
{
    return text_->toPlainText();
}

void frmMessage::ButtonPressed(int index)
{
    // A second click that lands before the close takes effect sends no second reply.
    if (replied_) return;
    replied_ = true;
    // The owner may have gone while the question was open: then nobody hears the answer.
    if (auto* receiver = dynamic_cast<MessageOwner*>(owner_.data())) receiver->pMsgReturn(number_, index);
    owner_.clear();
    close();
}

void frmMessage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A warning sign: amber triangle with a dark exclamation mark.
    const QRectF box(kIconLeft, kIconTop, kIconSize, kIconSize);
    QPainterPath triangle;
    // The apex is at the top centre of the 34 px box and the base runs along its bottom edge.
    triangle.moveTo(box.center().x(), box.top());
    triangle.lineTo(box.right(), box.bottom());
    triangle.lineTo(box.left(), box.bottom());
    triangle.closeSubpath();
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, QColor(255, 214, 74));
    fill.setColorAt(1, QColor(236, 150, 20));
    p.setPen(QPen(QColor(120, 70, 0), 1.5));
    p.setBrush(fill);
    p.drawPath(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 30, 0));
    const double cx = box.center().x();
    p.drawRoundedRect(QRectF(cx - 2.2, box.top() + 10, 4.4, 13), 2, 2);
    p.drawEllipse(QPointF(cx, box.bottom() - 5.5), 2.4, 2.4);
}

}  // namespace pennix
