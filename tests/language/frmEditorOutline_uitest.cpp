/*
 * Tests the outline window against a loaded document. `Shown` sets the outline's font size,
 * placement and colour option, loads the text into a `clsEditorBox`, and gives the window hooks
 * that return that document and record each line it asks to jump to. One test renders the list for
 * each colour option and looks for that option's colour among the rows. The other clicks a row
 * after the text has changed and checks which line is reported.
 */
#include "language/frmEditorOutline.h"

#include "editor/clsEditorBox.h"
#include "settings/SettingsRecord.h"
#include "support/QtTestHelpers.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <vector>

namespace pennix {
namespace {

struct Shown {
    Settings settings;
    clsEditorBox doc;
    std::vector<std::int32_t> jumps;
    // Declared last, so the window is destroyed before the document and jump list that its hooks
    // reach through `this`.
    std::unique_ptr<frmEditorOutline> outline;
    Shown(std::int32_t colorOpt, const std::string& text)
    {
        settings.Outline.Fontsize = 9;
        settings.Outline.Place = {100, 50, 300, 400};
        settings.Outline.ColorOpt = colorOpt;
        // `pFileOpenSample` returns a negative value on failure, hence the check that it is zero
        // or more.
        doc.pInit(0, "", "rows.py", EditorConfig{4, 200, 400});
        EXPECT_GE(doc.pFileOpenSample(text, "rows.py"), 0);
        frmEditorOutline::Hooks hooks;
        // The hooks are filled before the window is built, because the window takes them by move
        // at construction.
        hooks.activeDocument = [this] { return &doc; };
        hooks.jumpToLine = [this](std::int32_t line) { jumps.push_back(line); };
        outline = std::make_unique<frmEditorOutline>(settings, std::move(hooks));
        outline->pShow(nullptr);
        test::pumpEvents(20);
    }
    void clickRow(int row)
    {
        QListWidget* list = outline->list();
        // Clicks the centre of the row's rectangle on the list's viewport, where the items are
        // drawn.
        test::click(*list->viewport(), list->visualItemRect(list->item(row)).center());
    }
};

// Options 0..6 colour the rows; anything else is white.
TEST(OutlineWindow, ColorOptionColoursTheRows)
{
    // Options 0 to 6 each map to a colour. Option 7, just past `pGetColorMax`, and option -1 both
    // fall back to white.
    const std::vector<std::pair<int, QRgb>> cases = {
        {0, qRgb(255, 255, 255)}, {1, qRgb(255, 0, 0)},    {5, qRgb(64, 64, 255)},
        {6, qRgb(255, 0, 255)},   {7, qRgb(255, 255, 255)}, {-1, qRgb(255, 255, 255)},
    };
    for (const auto& [option, colour] : cases) {
        std::uint32_t rgb = 0;
        frmEditorOutline::pGetColor(option, rgb);
        // `qRgb` sets an opaque alpha byte, so it is masked off before comparing with the plain
        // RGB that `pGetColor` writes.
        EXPECT_EQ(rgb, colour & 0xFFFFFFu) << option;
        Shown s(option, "class Wide_Name_Here:\n");
        // Clearing the selection and the current row keeps any highlight from painting over the
        // row's own colour.
        s.outline->list()->clearSelection();
        s.outline->list()->setCurrentRow(-1);
        const QImage image = test::renderWidget(*s.outline);
        // Pulls the bottom edge up by 300 pixels, so the search covers only the top of the list
        // where the single row lies.
        const QRect rows = s.outline->list()->geometry().adjusted(0, 0, 0, -300);
        EXPECT_TRUE(test::hasPixel(image, rows, colour)) << "option " << option;
    }
    std::uint32_t rgb = 0;
    // Besides writing the RGB, `pGetColor` returns the option's name.
    EXPECT_EQ(frmEditorOutline::pGetColor(2, rgb), "Orange");
    EXPECT_EQ(frmEditorOutline::pGetColorMax(), 6);
}

// A row names the line it was scanned on; the host clamps a line the text no longer has.
TEST(OutlineWindow, ClickJumpsToTheRowsLineEvenWhenStale)
{
    Shown s(0, "x = 1\n\ndef f():\n    pass\n");
    ASSERT_EQ(s.outline->list()->count(), 1);
    s.doc.pSelectAll();
    ASSERT_EQ(s.doc.pInsertText("y"), 1);  // the text shrinks; the list is not rebuilt while typing
    ASSERT_EQ(s.outline->list()->count(), 1);
    s.clickRow(0);
    EXPECT_EQ(s.jumps, std::vector<std::int32_t>{3});
}

}  // namespace
}  // namespace pennix
