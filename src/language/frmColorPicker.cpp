/*
 * A colour picker window with a hue-by-lightness spectrum, a grid of grey and hue blocks, a hex
 * field and three HSL scroll bars. Every change of colour goes through SetColour, which stores the
 * colour and brings the hex text, bars and number fields in line. While it does so, updating_
 * keeps the bars' change signals from coming back, and then it repaints and sends the new code to
 * the owner when the colour changed and sending_ is on. pShow sets the starting colour before
 * turning sending_ on, so opening the window never reports a colour back; a negative starting
 * colour gives white and leaves sending off.
 */
#include "language/frmColorPicker.h"

#include "language/modColorConversions.h"
#include "platform/Clipboard.h"
#include "platform/Fonts.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormSmallStyle.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

namespace pennix {
namespace {

constexpr std::uint32_t kGridColour = 0x818181;
constexpr int kRightLeft = 258;  // swatch, code text and scroll bars column
constexpr int kBarsTop = 206;

// Colours here are 0xRRGGBB integers; ToQColor splits them into their three bytes.
QColor ToQColor(std::uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
std::uint32_t FromQRgb(QRgb c) { return pColorConversions_RGB(qRed(c), qGreen(c), qBlue(c)); }

QImage MakeSpectrum(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // Lightness falls from 235 on the top row to 20 on the bottom one: y = h - 1 gives 235 -
        // 215 = 20. h must be at least 2, or this divides by zero.
        const int lum = 235 - y * 215 / (h - 1);
        for (int x = 0; x < w; ++x) {
            // Hue runs from 0 up to just below 360 across the width, at full saturation.
            const std::uint32_t c = pColorConversions_HSLToColor(x * 360 / w, 255, lum);
            img.setPixel(x, y, 0xFF000000u | c);
        }
    }
    return img;
}

// Greys in the first row (the darkest is #010101, so a click on it can mean black), three rows of
// hues below; the grid lines between blocks are #818181.
QImage MakeBlocks(int cols, int rows, int pitch)
{
    // The extra pixel on each axis closes the grid along the right and bottom edges.
    QImage img(cols * pitch + 1, rows * pitch + 1, QImage::Format_RGB32);
    img.fill(0xFF000000u | kGridColour);
    QPainter p(&img);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            std::uint32_t colour;
            if (r == 0) {
                // Greys run from 0 on the left to 255 on the right.
                const int v = c * 255 / (cols - 1);
                colour = v == 0 ? 0x010101 : pColorConversions_RGB(v, v, v);
                // A grey equal to the grid colour would read back as a grid line, so it is moved
                // to #808080.
                if (colour == kGridColour) colour = 0x808080;
            } else {
                // Hue rows use lightness 64 times the row number, at full saturation.
                colour = pColorConversions_HSLToColor(c * 360 / cols, 255, 64 * r);
            }
            // Each block leaves its top and left pixel in the grid colour, which gives the
            // one-pixel lines between blocks.
            p.fillRect(c * pitch + 1, r * pitch + 1, pitch - 1, pitch - 1, ToQColor(colour));
        }
    }
    return img;
}

}  // namespace

frmColorPicker::frmColorPicker(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("frmColorPicker");
    resize(kWidth, kHeight);
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(pal);

    frame_ = new ctlFormSmallStyle(this);
    frame_->setuCaption("Color Picker");
    frame_->setuHideWhenClosed(true);
    frame_->pRefresh();

    spectrum_ = MakeSpectrum(kSpectrumWidth, kSpectrumHeight);
    blocks_ = MakeBlocks(kBlockCols, kBlockRows, kBlockSize);

    const QFont font = MakeFont("Arial", 12);
    auto* hexLabel = new QLabel("Hex Color:", this);
    hexLabel->setFont(font);
    hexLabel->setGeometry(kRightLeft, 92, 76, 16);
    hex_ = new QLineEdit(this);
    hex_->setObjectName("HexColor");
    hex_->setFont(MakeFont("Consolas", 13));
    hex_->setMaxLength(7);
    hex_->setGeometry(kRightLeft, 110, 74, 22);
    // The filter turns copy and cut in this field into copying the whole code.
    hex_->installEventFilter(this);
    connect(hex_, &QLineEdit::textEdited, this, &frmColorPicker::HexEdited);

    const char* names[3] = {"Hue", "Sat", "Lum"};
    // Hue runs 0..359, saturation and lightness 0..255.
    const int maxima[3] = {359, 255, 255};
    for (int i = 0; i < 3; ++i) {
        const int y = kBarsTop + i * 22;
        auto* label = new QLabel(names[i], this);
        label->setFont(font);
        label->setGeometry(8, y, 30, 18);
        bars_[i] = new QScrollBar(Qt::Horizontal, this);
        bars_[i]->setObjectName(names[i]);
        bars_[i]->setRange(0, maxima[i]);
        bars_[i]->setGeometry(40, y, 240, 18);
        connect(bars_[i], &QScrollBar::valueChanged, this, &frmColorPicker::BarMoved);
        values_[i] = new QLineEdit(this);
        values_[i]->setReadOnly(true);
        values_[i]->setFocusPolicy(Qt::NoFocus);
        values_[i]->setFont(font);
        values_[i]->setGeometry(288, y, 40, 18);
    }

    buttons_ = new ctlButtonGroup(this);
    buttons_->pSetReturnFocusWnd(this);
    ButtonGroupSetup setup;
    setup.Count = 2;
    setup.Caption[0] = "Copy color code";
    setup.Caption[1] = "Close";
    setup.Width[0] = 120;
    setup.Width[1] = 70;
    setup.Gap[0] = 10;
    // The two buttons and their gap are 120 + 10 + 70 = 200 pixels wide, so this centres them.
    setup.PosX = (kWidth - 200) / 2;
    setup.PosY = kHeight - 21 - 8;
    buttons_->pSetBtnGrpProps(setup);
    connect(buttons_, &ctlButtonGroup::BtnClick, this, &frmColorPicker::ButtonPressed);

    // White to start; there is no owner yet, so nothing is sent.
    SetColour(0xFFFFFF, Source::Other);
}

void frmColorPicker::pShow(QWidget* OwnerForm, int PosX, int PosY, bool AlignToRight, std::int32_t Color)
{
    (void)PosX;
    (void)PosY;
    (void)AlignToRight;
    owner_ = OwnerForm;
    sending_ = false;
    lastBlock_ = 0xFFFFFF;
    // Only the low 24 bits of a non-negative colour are used.
    SetColour(Color >= 0 ? static_cast<std::uint32_t>(Color) & 0xFFFFFF : 0xFFFFFF, Source::Other);
    sending_ = Color >= 0;

    QPoint place(0, 0);
    // To the right of the owner's frame, one pixel clear of it.
    if (OwnerForm != nullptr) place = OwnerForm->frameGeometry().topRight() + QPoint(1, 0);
    // Without an owner, the primary screen is used and the window starts at the top-left margin.
    const QScreen* screen = OwnerForm ? OwnerForm->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect desk = screen->availableGeometry();
        // Kept 10 pixels inside the available area on each side; when the area is too small, the
        // top-left margin wins.
        place.setX(std::max(desk.left() + 10, std::min(place.x(), desk.right() + 1 - 10 - kWidth)));
        place.setY(std::max(desk.top() + 10, std::min(place.y(), desk.bottom() + 1 - 10 - kHeight)));
    }
    move(place);
    show();
    raise();
}

void frmColorPicker::pClose()
{
    sending_ = false;
    hide();
}

QString frmColorPicker::valueText(int bar) const
{
    // Outside 0..2, the text is empty.
    return bar >= 0 && bar < 3 ? values_[bar]->text() : QString();
}

std::int32_t frmColorPicker::blockColorAt(QPoint point) const
{
    const QPoint local = point - QPoint(kBlocksLeft, kBlocksTop);
    // -1 marks a point outside the image; real colours are 0..0xFFFFFF.
    if (!blocks_.rect().contains(local)) return -1;
    return static_cast<std::int32_t>(FromQRgb(blocks_.pixel(local)));
}

std::int32_t frmColorPicker::spectrumColorAt(QPoint point) const
{
    const QPoint local = point - QPoint(kSpectrumLeft, kSpectrumTop);
    if (!spectrum_.rect().contains(local)) return -1;
    return static_cast<std::int32_t>(FromQRgb(spectrum_.pixel(local)));
}

int frmColorPicker::CopyColorCode()
{
    return SystemClipboard().SetText(hex_->text().toStdString());
}

void frmColorPicker::SetColour(std::uint32_t colour, Source source)
{
    // Only the 24 colour bits count, both for storing and for the changed test.
    colour &= 0xFFFFFF;
    const bool changed = colour != colour_;
    colour_ = colour;
    // Each control is brought in line without its own change signal coming back here.
    updating_ = true;
    // The hex field is left alone while the user types in it, so their text and cursor are not
    // rewritten.
    if (source != Source::HexText) hex_->setText(QString::fromStdString(pColorConversions_ColorToText(colour)));
    const HslColor hsl = pColorConversions_ColorToHSL(colour);
    const int values[3] = {hsl.Hue, hsl.Saturation, hsl.Lightness};
    for (int i = 0; i < 3; ++i) {
        // Moving a bar keeps the bars where the user put them; the colour may round elsewhere.
        if (source != Source::Bars) bars_[i]->setValue(values[i]);
        // The fields show the bars' own values, zero-padded to three digits: 7 shows as 007.
        values_[i]->setText(QString::asprintf("%03d", bars_[i]->value()));
    }
    updating_ = false;
    update();
    // The owner hears only of real changes, and only when it is a ColorPickerOwner.
    if (changed && sending_) {
        if (auto* receiver = dynamic_cast<ColorPickerOwner*>(owner_.data()))
            receiver->pSetColor(pColorConversions_ColorToText(colour));
    }
}

void frmColorPicker::HexEdited(const QString& text)
{
    const std::int32_t colour = pColorConversions_HexToColor(text.toStdString());
    // Incomplete or invalid text leaves the colour as it is.
    if (colour >= 0) SetColour(static_cast<std::uint32_t>(colour), Source::HexText);
}

void frmColorPicker::BarMoved()
{
    // Bar changes made by SetColour itself are ignored here.
    if (updating_) return;
    SetColour(pColorConversions_HSLToColor(bars_[0]->value(), bars_[1]->value(), bars_[2]->value()), Source::Bars);
}

void frmColorPicker::ButtonPressed(int index)
{
    if (index == 0)
        CopyColorCode();
    else
        pClose();
}

void frmColorPicker::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.drawImage(kSpectrumLeft, kSpectrumTop, spectrum_);
    p.drawImage(kBlocksLeft, kBlocksTop, blocks_);
    const QRect swatch(kRightLeft, kSpectrumTop, 74, 56);
    p.fillRect(swatch, ToQColor(colour_));
    p.setPen(QColor(64, 64, 64));
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
}

void frmColorPicker::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // The spectrum is tried first; a point outside both images goes to the base class.
    if (const std::int32_t c = spectrumColorAt(pos); c >= 0) {
        SetColour(static_cast<std::uint32_t>(c), Source::Other);
        return;
    }
    if (std::int32_t c = blockColorAt(pos); c >= 0) {
        // Black and the grid are the lines between blocks: keep the last block's colour. The
        // darkest block is #010101 and stands for black.
        if (c == 0 || c == static_cast<std::int32_t>(kGridColour))
            c = static_cast<std::int32_t>(lastBlock_);
        else if (c == 0x010101)
            c = 0;
        // Remembered for later clicks on grid lines; pShow resets it to white.
        lastBlock_ = static_cast<std::uint32_t>(c);
        SetColour(static_cast<std::uint32_t>(c), Source::Other);
        return;
    }
    QWidget::mousePressEvent(event);
}

bool frmColorPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == hex_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut)) {
            // The whole code goes to the clipboard, selected or not, and the text stays.
            CopyColorCode();
            // Returning true stops the field's own copy or cut, so a cut also leaves the text in
            // place.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pennix
