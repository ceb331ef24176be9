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

// Qt's own fallback for a missing family picks a proportional face on a machine with many fonts
// (fonts-urw-base35, fonts-noto-mono, fonts-droid-fallback); a face that asks for fixed pitch must
// get it on any machine.
TEST(Fonts, UnknownMonoFaceFallsBackToAFixedPitchFont)
{
    for (const char* face : {"No Such Mono", "Courier Unheard", "consolas", "Courier New", "Fixed Nowhere"}) {
        for (const int weight : {400, 700}) {
            const QFontInfo info(MakeFont(face, 12, weight));
            EXPECT_TRUE(info.fixedPitch()) << face << " " << weight << " -> " << info.family().toStdString();
        }
    }
    EXPECT_EQ(MakeFont("Arial", 0).pixelSize(), 1);
    EXPECT_TRUE(MakeFont("Arial", 13, 700, FontStyle::Italic).italic());
}
