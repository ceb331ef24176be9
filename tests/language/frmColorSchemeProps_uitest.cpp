/*
 * Exercises the colour scheme properties window against a real settings file in the test home
 * folder. Each test builds an `Editor`, which writes the given ini text, loads it into `Settings`,
 * records every `EditorColors` the schemes report as a preview, applies the scheme, routes the
 * window's section saves to the ini writer and shows the window. Tests then type codes, click
 * slots, swatches and the Save, Cancel and Close buttons (row buttons 0, 1 and 2), and the frame
 * buttons. They check the previews, the status text, the rendered swatches and the exact bytes of
 * the ini file.
 */
#include "language/frmColorSchemeProps.h"

#include "language/modColorSchemes.h"
#include "settings/modIniFileJX.h"
#include "support/QtTestHelpers.h"
#include "support/TestHome.h"
#include "ui/ctlButtonGroup.h"
#include "ui/ctlFormSmallStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cstdlib>

namespace pennix {
namespace {

using test::currentHome;

// Selects the field's text and types `text` over it, key by key.
void TypeOver(QLineEdit& edit, const QString& text)
{
    // Clicks into the field before Ctrl+A, so the keys reach this field and not whichever widget
    // had focus before.
    test::click(edit, QPoint(5, 5));
    test::sendKey(edit, Qt::Key_A, Qt::ControlModifier);
    for (QChar c : text) test::sendKey(edit, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

// Saves a screenshot only when the environment names a folder for it.
void SaveShot(QWidget& w, const char* name)
{
    if (const char* dir = std::getenv("PENNIX_UI_SHOT_DIR"))
        test::renderWidget(w).save(QString("%1/%2.png").arg(dir, name));
}

// Masks off the alpha byte so results compare directly with plain 0xRRGGBB values.
QRgb PixelAt(QWidget& w, QPoint p) { return test::renderWidget(w).pixel(p) & 0xFFFFFF; }

// Member order matters: `ini` and `schemes` both take `settings`, and `window` takes `schemes`, so
// each is built after what it uses.
struct Editor {
    Settings settings;
    modIniFileJX ini{settings};
    modColorSchemes schemes{settings};
    frmColorSchemeProps window{schemes};
    std::vector<EditorColors> previews;

    explicit Editor(const std::string& iniText)
    {
        test::writeFile(currentHome().appDir + "/Pennix.ini", iniText);
        ini.IniFileLoad(currentHome().appDir, "now");
        // The recorder is attached before `ApplyScheme`, so the colours applied while the window
        // opens are captured in `previews` as well.
        schemes.setColorsChanged([this](const EditorColors& c) { previews.push_back(c); });
        schemes.ApplyScheme();
        // Save reaches the ini file only through this hook, which passes the window's section
        // flags to `IniFileWriteSections`.
        window.setSectionWriter([this](std::uint32_t flags) { ini.IniFileWriteSections(flags); });
        window.pShow(nullptr, 40, 40);
        test::pumpEvents(20);
    }
    // Reads the ini back as raw bytes, so the tests can match the exact CR LF section text that
    // was written.
    std::string file() const { return test::readFile(currentHome().appDir + "/Pennix.ini"); }
};

TEST(frmColorSchemeProps, TypedCodePreviewsAndSaveWritesTheSection)
{
    Editor e("[Editor]\r\nColorScheme=0\r\n[Custom Color Scheme 2]\r\nSet=n\r\n");
    ASSERT_FALSE(e.previews.empty());
    // Slot 2 is marked unset in the file, so the window opens showing defaults and the status says
    // so.
    EXPECT_EQ(e.previews.back().Normal, 0xFF6060u);  // slot 1's defaults previewed on opening
    EXPECT_EQ(e.window.statusText()->text(), "Default values");

    test::click(*e.window.slotButton(2), QPoint(5, 8));
    EXPECT_EQ(e.window.selectedSlot(), 2);
    EXPECT_EQ(e.window.nameText()->text(), "Custom Color Scheme 2");

    const std::size_t before = e.previews.size();
    // Row 3 carries the Keyword colour. Six characters are not yet a full code, so the preview
    // count stays the same until the seventh digit arrives.
    TypeOver(*e.window.codeText(3), "#12ab3");  // not a colour yet: nothing changes
    EXPECT_EQ(e.previews.size(), before);
    test::sendKey(*e.window.codeText(3), Qt::Key_4, Qt::NoModifier, "4");
    ASSERT_GT(e.previews.size(), before);
    EXPECT_EQ(e.previews.back().Keyword, 0x12AB34u);
    EXPECT_EQ(e.window.statusText()->text(), "Edits not saved");
    EXPECT_EQ(e.window.highlightedRow(), 3);
    // The swatch for row 3 is sampled at its centre to confirm it was repainted with the typed
    // colour.
    EXPECT_EQ(PixelAt(e.window, frmColorSchemeProps::swatchRect(3).center()), 0x12AB34u);

    TypeOver(*e.window.nameText(), "Night");
    SaveShot(e.window, "frmColorSchemeProps");
    test::clickRowButton(*e.window.buttonRow(), 0);
    EXPECT_EQ(e.window.statusText()->text(), "Edits saved");
    const std::string file = e.file();
    // Saving marks the slot as set, writes the typed name and keeps the slot's default Background.
    // The lower-case code typed earlier is stored in upper case.
    EXPECT_NE(file.find("[Custom Color Scheme 2]\r\nSet=y\r\nName=Night\r\nBackground=#141414\r\n"), std::string::npos)
        << file;
    EXPECT_NE(file.find("Keyword=#12AB34\r\n"), std::string::npos) << file;
}

TEST(frmColorSchemeProps, CancelRestoresTheSlotAndItsPreview)
{
    // Only Normal appears in slot 1's section, and the status reports that the values came from
    // the ini.
    Editor e("[Custom Color Scheme 1]\r\nSet=y\r\nName=Mine\r\nNormal=#102030\r\n");
    EXPECT_EQ(e.window.statusText()->text(), "Values from .ini");
    TypeOver(*e.window.codeText(1), "#FFFF00");
    TypeOver(*e.window.codeText(0), "#000001");
    EXPECT_EQ(e.previews.back().Normal, 0xFFFF00u);
    test::clickRowButton(*e.window.buttonRow(), 1);
    // Cancel puts back the ini's Normal. Background, which the section does not hold, returns to
    // #202020 rather than keeping the typed #000001.
    EXPECT_EQ(e.window.codeText(1)->text(), "#102030");
    EXPECT_EQ(e.window.codeText(0)->text(), "#202020");
    EXPECT_EQ(e.window.statusText()->text(), "Values from .ini");
    EXPECT_EQ(e.previews.back().Normal, 0x102030u);
    EXPECT_EQ(PixelAt(e.window, frmColorSchemeProps::swatchRect(1).center()), 0x102030u);
}

TEST(frmColorSchemeProps, CloseEndsThePreviewAndDropsUnsavedEdits)
{
    // After Close, the preview, the in-memory setting and the file all still show the ini's
    // Normal, so the typed #ABCDEF reaches none of them.
    Editor e("[Editor]\r\nColorScheme=6\r\n[Custom Color Scheme 1]\r\nSet=y\r\nNormal=#102030\r\n");
    const std::string before = e.file();
    TypeOver(*e.window.codeText(1), "#ABCDEF");
    test::clickRowButton(*e.window.buttonRow(), 2);
    EXPECT_FALSE(e.window.isVisible());
    EXPECT_EQ(e.previews.back().Normal, 0x102030u);
    EXPECT_EQ(e.settings.CustomColorScheme[0].Normal, "#102030");
    EXPECT_EQ(e.file(), before);
}

// The frame's close button closes as "Close" does; its help button asks for help type 13.
TEST(frmColorSchemeProps, FrameButtonsCloseAndAskForHelp)
{
    Editor e("[Editor]\r\nColorScheme=1\r\n");
    int help = 0;
    QObject::connect(&e.window, &frmColorSchemeProps::HelpRequested, [&help](int type) { help = type; });
    QWidget& frame = *e.window.frame();
    // Both frame buttons are clicked at offsets measured from the window's right edge, given by
    // `kWidth`, at y = 11.
    test::click(frame, QPoint(frmColorSchemeProps::kWidth - 72 + 13, 11));
    EXPECT_EQ(help, 13);
    TypeOver(*e.window.codeText(0), "#FF0000");
    // Row 0 is Background. Its typed code is previewed before Close undoes it and scheme editing
    // ends.
    EXPECT_EQ(e.previews.back().Background, 0xFF0000u);
    test::click(frame, QPoint(frmColorSchemeProps::kWidth - 24, 11));
    EXPECT_FALSE(e.window.isVisible());
    EXPECT_EQ(e.previews.back().Background, 0xFFFFFFu);  // "Light Mode" again
    EXPECT_FALSE(e.schemes.editing());
}

// The swatch opens the picker with its colour; the picker's colours reach the row and the preview.
TEST(frmColorSchemeProps, PickerFeedsTheHighlightedRow)
{
    Editor e("");
    // Row 5 carries the String colour. With an empty ini it opens the picker on its default code.
    test::click(e.window, frmColorSchemeProps::swatchRect(5).center());
    ASSERT_TRUE(e.window.picker()->isVisible());
    EXPECT_EQ(e.window.highlightedRow(), 5);
    EXPECT_EQ(e.window.picker()->hexText()->text(), "#00FF80");
    // Halving the lightness from 128 to 64 while keeping hue and saturation halves each channel:
    // FF becomes 80 and 80 becomes 40, which gives #008040 in the row and the preview.
    e.window.picker()->lumBar()->setValue(64);
    EXPECT_EQ(e.window.codeText(5)->text().toStdString(), "#" + std::string("008040"));
    EXPECT_EQ(e.previews.back().String, 0x008040u);
    EXPECT_EQ(e.window.statusText()->text(), "Edits not saved");
    // Clicking into another row's code closes the picker and moves the highlight.
    test::click(*e.window.codeText(2), QPoint(5, 5));
    EXPECT_FALSE(e.window.picker()->isVisible());
    EXPECT_EQ(e.window.highlightedRow(), 2);
}

}  // namespace
}  // namespace pennix
