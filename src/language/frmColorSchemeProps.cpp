/*
 * Builds and runs the custom colour scheme editor: a slot choice, a name field, one row per colour
 * role with a swatch, a "#RRGGBB" code field and a "Set" button, a status line and a row of three
 * buttons. Every edit is passed straight to modColorSchemes for the current slot_. The code
 * fields, swatches and status are filled only from what the schemes return, so they follow the
 * stored values. highlighted_ ties one row to the shared frmColorPicker: OpenPicker sets it before
 * showing the picker, and pSetColor writes the picker's colours into that row. Settings are
 * written through writer_ with the flags that SaveCustom or EditorClose return, and open_ keeps
 * EditorClose to a single call after each pShow.
 */
#include "language/frmColorSchemeProps.h"

#include "language/modColorConversions.h"
#include "language/modColorSchemes.h"
#include "platform/Fonts.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormSmallStyle.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>

namespace pennix {
namespace {

constexpr int kSwatchWidth = 40;
constexpr int kSwatchHeight = 18;

// Unpacks 0xRRGGBB into its three channels, e.g. 0xFF8000 gives (255, 128, 0); any bits above the
// low 24 are ignored.
QColor ToQColor(std::uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

}  // namespace

frmColorSchemeProps::frmColorSchemeProps(modColorSchemes& schemes, QWidget* parent)
    : QWidget(parent, Qt::Window), schemes_(schemes)
{
    setObjectName("frmColorSchemeProps");
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(pal);

    frame_ = new ctlFormSmallStyle(this);
    frame_->setuCaption("Custom Color Scheme");
    frame_->setuShowHelp(true);
    // CloseRequest is connected to CloseEditor below, so the frame's close button runs the same
    // teardown as the "Close" button.
    frame_->setuRaiseEventForClose(true);
    frame_->pRefresh();
    connect(frame_, &ctlFormSmallStyle::CloseRequest, this, &frmColorSchemeProps::CloseEditor);
    connect(frame_, &ctlFormSmallStyle::HelpShow, this, [this] { emit HelpRequested(kHelpType); });

    const QFont font = MakeFont("Arial", 12);
    const char* note[3] = {"When this window is open, these", "colors will be temporarily applied to",
                           "open documents."};
    for (int i = 0; i < 3; ++i) {
        auto* line = new QLabel(note[i], this);
        line->setFont(font);
        line->setGeometry(10, 28 + i * 15, kWidth - 20, 15);
    }

    auto* schemeLabel = new QLabel("Color Scheme:", this);
    schemeLabel->setFont(font);
    schemeLabel->setGeometry(10, 78, 100, 20);
    auto* group = new QButtonGroup(this);
    // Button ids are the 1-based slot numbers, so idClicked hands SelectSlot the slot directly;
    // slotButtons_ is indexed by slot - 1.
    for (int slot = 1; slot <= 3; ++slot) {
        auto* button = new QRadioButton(QString::number(slot), this);
        button->setFont(font);
        button->setGeometry(110 + (slot - 1) * 40, 78, 38, 20);
        group->addButton(button, slot);
        slotButtons_[static_cast<std::size_t>(slot - 1)] = button;
    }
    // setChecked does not emit idClicked, so this neither calls SelectSlot nor starts a preview;
    // pShow shows the slot itself.
    slotButtons_[0]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &frmColorSchemeProps::SelectSlot);

    auto* nameLabel = new QLabel("Color Scheme Name:", this);
    nameLabel->setFont(font);
    nameLabel->setGeometry(10, 104, 120, 20);
    name_ = new QLineEdit(this);
    name_->setObjectName("Name");
    name_->setFont(font);
    name_->setMaxLength(static_cast<int>(kCustomSchemeNameMax));
    name_->setGeometry(130, 103, kWidth - 140, 22);
    // textEdited fires only on user edits, not on setText, so ShowSlot filling the field does not
    // write the name back into the schemes.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        schemes_.pEditorSyntaxColor_SetCustomName(slot_, text.toStdString());
        ShowStatus();
    });

    const QFont codeFont = MakeFont("Consolas", 12);
    for (int role = 0; role < kColorRoleCount; ++role) {
        // Rows are kRowPitch apart from kRowsTop, e.g. role 2 sits at y = 132 + 2 * 24 = 180.
        const int y = kRowsTop + role * kRowPitch;
        auto* label = new QLabel(ColorRoleName(role), this);
        label->setFont(font);
        label->setGeometry(10, y + 2, 90, 18);
        // Clicks on a role's label pass through to this window's mousePressEvent instead of
        // stopping at the label.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

        auto* code = new QLineEdit(this);
        code->setObjectName(QString("Code") + ColorRoleName(role));
        code->setFont(codeFont);
        code->setMaxLength(7);
        code->setGeometry(kCodeLeft, y + 1, 70, 20);
        // The filter lets a press in a code field highlight its row and close the picker before
        // the field takes focus.
        code->installEventFilter(this);
        connect(code, &QLineEdit::textEdited, this, [this, role](const QString& text) { CodeEdited(role, text); });
        codes_[static_cast<std::size_t>(role)] = code;

        auto* set = new ctlButtonGroup(this);
        set->pSetReturnFocusWnd(this);
        ButtonGroupSetup setup;
        setup.Count = 1;
        setup.Caption[0] = "Set";
        setup.Width[0] = 44;
        setup.HeightClass = 1;
        setup.PosX = kSetLeft;
        setup.PosY = y + 1;
        set->pSetBtnGrpProps(setup);
        // The button row's index is ignored; the captured role chooses the row whose colour the
        // picker edits.
        connect(set, &ctlButtonGroup::BtnClick, this, [this, role](int) { OpenPicker(role); });
        setButtons_[static_cast<std::size_t>(role)] = set;
    }

    const int statusTop = kRowsTop + kColorRoleCount * kRowPitch + 6;
    auto* statusLabel = new QLabel("Status:", this);
    statusLabel->setFont(font);
    statusLabel->setGeometry(10, statusTop, 60, 20);
    status_ = new QLineEdit(this);
    status_->setObjectName("Status");
    status_->setReadOnly(true);
    status_->setFocusPolicy(Qt::NoFocus);
    status_->setFont(font);
    status_->setGeometry(70, statusTop, kWidth - 80, 20);

    buttons_ = new ctlButtonGroup(this);
    buttons_->pSetReturnFocusWnd(this);
    ButtonGroupSetup setup;
    setup.Count = 3;
    setup.Caption[0] = "Save changes";
    setup.Caption[1] = "Cancel changes";
    setup.Caption[2] = "Close";
    setup.Width[0] = 100;
    setup.Width[1] = 110;
    setup.Width[2] = 60;
    setup.Gap[0] = 6;
    setup.Gap[1] = 6;
    // 282 is the row's total width (100 + 6 + 110 + 6 + 60), so PosX = (300 - 282) / 2 = 9 centres
    // it; PosY leaves a 10-pixel margin under a 21-pixel row.
    setup.PosX = (kWidth - 282) / 2;
    setup.PosY = kHeight - 21 - 10;
    buttons_->pSetBtnGrpProps(setup);
    connect(buttons_, &ctlButtonGroup::BtnClick, this, &frmColorSchemeProps::ButtonPressed);

    // The picker is a child of this window; picker_ is a QPointer, so it reads null if the picker
    // is destroyed.
    picker_ = new frmColorPicker(this);
}

frmColorSchemeProps::~frmColorSchemeProps() = default;

void frmColorSchemeProps::pShow(QWidget* owner, int left, int top, Place place)
{
    // EditorOpen is called on every pShow, and open_ makes the next CloseEditor call EditorClose
    // once.
    schemes_.pEditorSyntaxColor_EditorOpen();
    open_ = true;
    slot_ = 1;
    highlighted_ = -1;
    slotButtons_[0]->setChecked(true);
    ShowSlot();

    QPoint at(left, top);
    if (owner != nullptr) {
        const QRect g = owner->frameGeometry();
        // Offset adds (left, top) to the owner's top-left corner; Beside starts one pixel right of
        // the owner's frame. With no owner, (left, top) is used as a screen position.
        at = place == Place::Beside ? g.topRight() + QPoint(1, 0) : g.topLeft() + QPoint(left, top);
        if (place == Place::Beside) {
            if (const QScreen* screen = owner->screen()) {
                const QRect desk = screen->availableGeometry();
                // Keeps the whole window inside the available desktop, e.g. a right edge of 1919
                // limits x to 1620. If the window is larger than the desktop, the max is applied
                // last, so the left and top edges win.
                at.setX(std::max(desk.left(), std::min(at.x(), desk.right() + 1 - kWidth)));
                at.setY(std::max(desk.top(), std::min(at.y(), desk.bottom() + 1 - kHeight)));
            }
        }
    }
    move(at);
    show();
    raise();
}

QRect frmColorSchemeProps::swatchRect(int role)
{
    // Role 0, for example, gives (104, 134, 40 x 18); the y matches the row y plus 2, as the
    // labels use.
    return QRect(kSwatchLeft, kRowsTop + role * kRowPitch + 2, kSwatchWidth, kSwatchHeight);
}

QWidget* frmColorSchemeProps::setButton(int role) const
{
    // Out-of-range roles give nullptr here, unlike codeText, which does not check its index.
    return role >= 0 && role < kColorRoleCount ? setButtons_[static_cast<std::size_t>(role)] : nullptr;
}

void frmColorSchemeProps::pSetColor(const std::string& HexColor)
{
    // No highlighted row (after close or before any "Set") means the colour has nowhere to go.
    if (highlighted_ < 0) return;
    const std::int32_t colour = pColorConversions_HexToColor(HexColor);
    if (colour < 0) return;
    // setText does not raise textEdited, so CodeEdited is not reached and the scheme is updated
    // explicitly on the next line.
    codes_[static_cast<std::size_t>(highlighted_)]->setText(
        QString::fromStdString(pColorConversions_ColorToText(static_cast<std::uint32_t>(colour))));
    schemes_.pEditorSyntaxColor_SetCustomSchemeColor(slot_, highlighted_, static_cast<std::uint32_t>(colour));
    ShowStatus();
    update();
}

void frmColorSchemeProps::SelectSlot(int slot)
{
    // Ids outside 1..kCustomSchemeCount leave the slot and preview unchanged.
    if (slot < 1 || slot > kCustomSchemeCount) return;
    slot_ = slot;
    ShowSlot();
    // Only a slot chosen by the user is previewed here; pShow relies on EditorOpen for the first
    // preview.
    schemes_.pEditorSyntaxColor_PreviewCustom(slot_);
}

void frmColorSchemeProps::ShowSlot()
{
    name_->setText(QString::fromStdString(schemes_.pEditorSyntaxColor_GetCustomName(slot_)));
    for (int role = 0; role < kColorRoleCount; ++role)
        codes_[static_cast<std::size_t>(role)]->setText(
            QString::fromStdString(schemes_.pEditorSyntaxColor_GetCustomColor(slot_, role)));
    ShowStatus();
    update();
}

void frmColorSchemeProps::ShowStatus()
{
    status_->setText(QString::fromStdString(schemes_.pEditorSyntaxColor_GetCustomStatus(slot_)));
}

void frmColorSchemeProps::CodeEdited(int role, const QString& text)
{
    const std::int32_t colour = pColorConversions_HexToColor(text.toStdString());
    if (colour < 0) return;  // half-typed or wrong codes change nothing
    schemes_.pEditorSyntaxColor_SetCustomSchemeColor(slot_, role, static_cast<std::uint32_t>(colour));
    ShowStatus();
    // Only the edited row's swatch needs repainting, since the code field already shows the text.
    update(swatchRect(role));
}

void frmColorSchemeProps::OpenPicker(int role)
{
    highlighted_ = role;
    update();
    // A stored code that fails to parse gives a negative colour, which the picker takes as "start
    // at white and send nothing".
    const std::int32_t colour = pColorConversions_HexToColor(schemes_.pEditorSyntaxColor_GetCustomColor(slot_, role));
    picker_->pShow(this, 0, 0, true, colour);
}

void frmColorSchemeProps::ButtonPressed(int index)
{
    switch (index) {
    case 0: {
        const std::uint32_t flags = schemes_.pEditorSyntaxColor_SaveCustom(slot_);
        // Zero flags mean the schemes reported nothing to write.
        if (writer_ && flags != 0) writer_(flags);
        ShowStatus();
        break;
    }
    case 1:
        // Puts back the slot's saved values, refreshes the fields from them and previews the
        // restored scheme on the documents.
        schemes_.pEditorSyntaxColor_RestoreCustom(slot_);
        ShowSlot();
        schemes_.pEditorSyntaxColor_PreviewCustom(slot_);
        break;
    default:
        CloseEditor();
        break;
    }
}

void frmColorSchemeProps::CloseEditor()
{
    // The picker is closed first so it sends no more colours into this editor.
    if (picker_) picker_->pClose();
    if (open_) {
        open_ = false;
        const std::uint32_t flags = schemes_.pEditorSyntaxColor_EditorClose();
        if (writer_ && flags != 0) writer_(flags);
    }
    // Clearing the highlight makes any later pSetColor a no-op.
    highlighted_ = -1;
    hide();
}

void frmColorSchemeProps::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    // The band is painted on this window, so the child widgets of the row draw on top of it; its
    // height of kRowPitch - 1 leaves a one-pixel gap before the next row.
    if (highlighted_ >= 0)
        p.fillRect(4, kRowsTop + highlighted_ * kRowPitch, kWidth - 8, kRowPitch - 1, QColor(255, 255, 210));
    for (int role = 0; role < kColorRoleCount; ++role) {
        const std::int32_t colour = pColorConversions_HexToColor(schemes_.pEditorSyntaxColor_GetCustomColor(slot_, role));
        const QRect r = swatchRect(role);
        // A code that does not parse is shown as a black swatch.
        p.fillRect(r, ToQColor(colour >= 0 ? static_cast<std::uint32_t>(colour) : 0));
        p.setPen(QColor(64, 64, 64));
        // Shrinking by one pixel keeps the one-pixel outline inside the swatch rectangle.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void frmColorSchemeProps::mousePressEvent(QMouseEvent* event)
{
    // Only presses that no child widget took reach this handler, i.e. on the swatches or bare
    // background.
    const QPoint pos = event->position().toPoint();
    for (int role = 0; role < kColorRoleCount; ++role) {
        if (swatchRect(role).contains(pos)) {
            OpenPicker(role);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

bool frmColorSchemeProps::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int role = 0; role < kColorRoleCount; ++role) {
            // The event is then passed on through the base filter, which does not consume it, so
            // the code field still receives the press.
            if (watched == codes_[static_cast<std::size_t>(role)]) {
                highlighted_ = role;
                if (picker_) picker_->pClose();
                update();
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pennix
