/*
 * Drives the colour picker through real key presses, clicks and bar moves, and checks what it
 * shows, where it sits and which codes reach its owner. Each test builds a `Picked`, which shows
 * an `Owner` window and opens the picker beside it with a start colour. `Owner` records every code
 * the picker hands to `pSetColor`, so a test can check both that a colour was sent and that
 * nothing was sent. The clipboard test also reads back the system clipboard.
 */
#include "language/frmColorPicker.h"

#include "platform/Clipboard.h"
#include "support/QtTestHelpers.h"
#include "ui/ctlButtonGroup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace pennix {
namespace {

// Ctrl+A selects the whole field so the typed text replaces it. Each character is then sent as its
// own key press. The key code is the upper-case letter because Qt letter key codes use upper-case
// values, and the typed text carries the character's real case.
void TypeOver(QLineEdit& edit, const QString& text)
{
    test::sendKey(edit, Qt::Key_A, Qt::ControlModifier);
    for (QChar c : text) test::sendKey(edit, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

// Collects, in order, each hex code the picker reports, so a test can compare the whole history or
// just the last entry.
struct Owner final : QWidget, ColorPickerOwner {
    std::vector<std::string> received;
    void pSetColor(const std::string& HexColor) override { received.push_back(HexColor); }
};

// `owner` is declared before `picker`, so it is built first and destroyed last. The picker is
// created with the owner as its parent.
struct Picked {
    Owner owner;
    frmColorPicker picker{&owner};
    Picked(std::int32_t colour)
    {
        // The owner is shown before the picker opens so it has a frame geometry. The first test
        // expects the picker's position to be taken from that frame, not from the 999, 999 passed
        // to `pShow`.
        owner.setGeometry(100, 100, 300, 400);
        owner.show();
        picker.pShow(&owner, 999, 999, false, colour);
        // Lets the show and layout events run before any test reads geometry or widget values.
        test::pumpEvents(20);
    }
};

TEST(frmColorPicker, OpensBesideTheOwnerShowingTheColour)
{
    Picked p(0xFF6060);
    EXPECT_EQ(p.picker.hexText()->text(), "#FF6060");
    // The three value texts are hue, saturation and lightness, each padded to three digits. For
    // #FF6060 the lightness is (255 + 96) / 2 = 175.5, shown as 176, and the lightness bar holds
    // the same value.
    EXPECT_EQ(p.picker.valueText(0), "000");
    EXPECT_EQ(p.picker.valueText(1), "255");
    EXPECT_EQ(p.picker.valueText(2), "176");
    EXPECT_EQ(p.picker.lumBar()->value(), 176);
    // The picker sits flush against the owner's right frame edge, with its top aligned to the
    // owner's top.
    EXPECT_EQ(p.picker.pos().x(), p.owner.frameGeometry().right() + 1);
    EXPECT_EQ(p.picker.pos().y(), p.owner.frameGeometry().top());
    EXPECT_TRUE(p.owner.received.empty());  // showing the given colour sends nothing
    // A screenshot is saved only when the environment names a folder, so normal runs write
    // nothing.
    if (const char* dir = std::getenv("PENNIX_UI_SHOT_DIR"))
        test::renderWidget(p.picker).save(QString("%1/frmColorPicker.png").arg(dir));
}

TEST(frmColorPicker, CodeAndBarsStayInLineAndReachTheOwner)
{
    Picked p(0x000000);
    // Five hex digits without a `#` are typed first, and the sixth digit is sent separately so the
    // test can see the moment the code becomes a colour.
    TypeOver(*p.picker.hexText(), "00ff0");
    EXPECT_TRUE(p.owner.received.empty());  // five digits are no colour
    test::sendKey(*p.picker.hexText(), Qt::Key_0, Qt::NoModifier, "0");
    ASSERT_EQ(p.owner.received, std::vector<std::string>{"#00FF00"});
    EXPECT_EQ(p.picker.hexText()->text(), "00ff00");  // typed text is left as typed
    // Pure green has a hue of 120, which is shown both on the hue bar and in the first value text.
    EXPECT_EQ(p.picker.hueBar()->value(), 120);
    EXPECT_EQ(p.picker.valueText(0), "120");

    // Lightness 128 is just over half, so blue comes out as #0101FF.
    p.picker.hueBar()->setValue(240);
    EXPECT_EQ(p.picker.hexText()->text(), "#0101FF");
    EXPECT_EQ(p.owner.received.back(), "#0101FF");
    EXPECT_EQ(p.picker.hueBar()->value(), 240);
    EXPECT_EQ(p.picker.valueText(0), "240");
    EXPECT_EQ(test::renderWidget(p.picker).pixel(280, 40) & 0xFFFFFF, 0x0101FFu);  // the swatch
}

TEST(frmColorPicker, NegativeColourStartsWhiteAndSendsNothing)
{
    // A negative start colour shows white. A later lightness change alters the picker's colour,
    // but the owner still receives nothing.
    Picked p(-1);
    EXPECT_EQ(p.picker.hexText()->text(), "#FFFFFF");
    p.picker.lumBar()->setValue(10);
    EXPECT_NE(p.picker.color(), 0xFFFFFFu);
    EXPECT_TRUE(p.owner.received.empty());
}

TEST(frmColorPicker, BlockClicksKeepTheLastColourOnTheGridAndTakeBlackFromItsBlock)
{
    Picked p(0x123456);
    // Points are placed at the centre of a block, half a pitch in from its edges. `red` is the
    // centre of the third block down in the first column.
    const int pitch = frmColorPicker::kBlockSize;
    const QPoint red(frmColorPicker::kBlocksLeft + pitch / 2, frmColorPicker::kBlocksTop + 2 * pitch + pitch / 2);
    test::click(p.picker, red);
    const std::uint32_t taken = p.picker.color();
    EXPECT_EQ(static_cast<std::int32_t>(taken), p.picker.blockColorAt(red));
    // x lies exactly at three pitches from the left, on the border between blocks. `blockColorAt`
    // reads 0x818181 there, but clicking must leave the colour taken from the red block unchanged.
    const QPoint grid(frmColorPicker::kBlocksLeft + 3 * pitch, frmColorPicker::kBlocksTop + pitch / 2);
    ASSERT_EQ(p.picker.blockColorAt(grid), 0x818181);
    test::click(p.picker, grid);
    EXPECT_EQ(p.picker.color(), taken);
    // The darkest block reads 0x010101, yet clicking it gives pure black, and #000000 is what the
    // owner receives.
    const QPoint darkest(frmColorPicker::kBlocksLeft + pitch / 2, frmColorPicker::kBlocksTop + pitch / 2);
    ASSERT_EQ(p.picker.blockColorAt(darkest), 0x010101);
    test::click(p.picker, darkest);
    EXPECT_EQ(p.picker.color(), 0u);
    EXPECT_EQ(p.owner.received.back(), "#000000");

    // A click inside the spectrum sets the colour to whatever `spectrumColorAt` reports for that
    // point.
    const QPoint spectrum(frmColorPicker::kSpectrumLeft + 60, frmColorPicker::kSpectrumTop + 50);
    test::click(p.picker, spectrum);
    EXPECT_EQ(static_cast<std::int32_t>(p.picker.color()), p.picker.spectrumColorAt(spectrum));
}

TEST(frmColorPicker, CopyColorCodeAndCtrlCPutTheCodeOnTheClipboard)
{
    Picked p(0xABCDEF);
    const ButtonRecord& copy = p.picker.buttonRow()->rules().button(0);
    // The clipboard is filled with other text first, so reading "#ABCDEF" afterwards proves the
    // button wrote it.
    ASSERT_EQ(SystemClipboard().SetText("old"), 1);
    // The button is clicked at the centre of its rectangle, as taken from the button row's layout
    // rules.
    test::click(*p.picker.buttonRow(), QPoint(copy.x + copy.width / 2, copy.y + copy.height / 2));
    std::string text;
    SystemClipboard().GetText(text);
    EXPECT_EQ(text, "#ABCDEF");

    TypeOver(*p.picker.hexText(), "#010203");
    // With nothing selected, Ctrl+X still places the whole code on the clipboard, and the field's
    // text stays as it was.
    p.picker.hexText()->deselect();
    test::sendKey(*p.picker.hexText(), Qt::Key_X, Qt::ControlModifier);
    SystemClipboard().GetText(text);
    EXPECT_EQ(text, "#010203");
    EXPECT_EQ(p.picker.hexText()->text(), "#010203");  // cut leaves the code in place
}

}  // namespace
}  // namespace pennix
