// The font map must land on fonts this machine really has, or every drawn window changes look.

#include "platform/Fonts.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace pennix;

TEST(Fonts, FacesMapToInstalledFonts)
{
    const struct {
        const char* asked;
        const char* family;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Consolas", "DejaVu Sans Mono"},
    };
    for (const auto& c : cases) {
        const QFont font = MakeFont(c.asked, 13, 700);
        EXPECT_EQ(QFontInfo(font).family(), c.family) << c.asked;
        EXPECT_EQ(font.pixelSize(), 13);
        EXPECT_TRUE(font.bold());
    }
}

TEST(Fonts, UnknownMonoFaceFallsBackToAFixedPitchFont)
{
    EXPECT_TRUE(QFontInfo(MakeFont("No Such Mono", 12)).fixedPitch());
    EXPECT_EQ(MakeFont("Arial", 0).pixelSize(), 1);
    EXPECT_TRUE(MakeFont("Arial", 13, 700, FontStyle::Italic).italic());
}
