/*
 * Tests IniDocument, which keeps every line of INI text, together with the value helpers
 * CleanIniValue and QuoteIniValue. parse reads the text, find and hasSection look up names
 * ignoring case, set edits or inserts one key, and serialize writes the lines back with CR LF
 * breaks. The set tests compare the whole serialized text, so where new keys and sections land is
 * fixed exactly. Other tests check that set refuses names that would not read back, that inserts
 * keep later sections findable, and that quoting then cleaning returns the value.
 */
#include "settings/IniDocument.h"

#include <gtest/gtest.h>

namespace pennix {
namespace {

// "<missing>" keeps an absent key apart from a key whose value is empty.
std::string valueOf(const IniDocument& doc, std::string_view section, std::string_view key)
{
    const auto v = doc.find(section, key);
    return v ? std::string(*v) : std::string("<missing>");
}

TEST(IniDocument, LookupRules)
{
    // Mixes CR LF and LF breaks, a key before any section, a commented key, a nameless key, a
    // duplicated section and a last line without a break.
    const IniDocument doc = IniDocument::parse(
        "stray=before any section\r\n"
        "[General]\r\n"
        "; DocNumMax=1\r\n"
        "  docnummax  =  7  \r\n"
        "DocNumMax=8\r\n"
        "=nameless\r\n"
        "Empty=\r\n"
        "Eq=a=b\r\n"
        "[ startup ]\n"
        "PosX=5\n"
        "[GENERAL]\r\n"
        "DocNumMax=9\r\n"
        "Late=only in the duplicate\r\n"
        "[Last]\r\n"
        "NoBreak=end");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"General", "DocNumMax", "  7  "},  // case, blanks, comment and the later duplicates ignored
        {"general", "DOCNUMMAX", "  7  "},
        {"General", "Late", "<missing>"},  // only the first of duplicated sections counts
        {"General", "stray", "<missing>"},
        {"General", "", "<missing>"},
        {"General", "Empty", ""},
        {"General", "Eq", "a=b"},  // the value starts after the first "="
        {"Startup", "PosX", "5"},  // blanks inside the brackets, LF line ends
        {"Last", "NoBreak", "end"},
        {"Nowhere", "PosX", "<missing>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(valueOf(doc, c.section, c.key), c.expected);
    }
    // The whole section name must match, so a prefix is not found.
    EXPECT_TRUE(doc.hasSection("LAST"));
    EXPECT_FALSE(doc.hasSection("Las"));
}

struct SetCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST(IniDocument, SetFollowsTheProfileWriterRules)
{
    // A new key goes right after the section's last key line, before any blank or comment lines. A
    // new section is added at the end after one blank line, unless the text already ends with one.
    // Every break becomes CR LF, and each CR or LF inside a value becomes a blank, so "x\r\n[B]"
    // becomes "x  [B]" and adds no line.
    const SetCase cases[] = {
        {"replace in place", "[A]\r\nk=1\r\nx=2\r\n", "A", "k", "9", "[A]\r\nk=9\r\nx=2\r\n"},
        {"replace normalises blanks and case", "[A]\r\n  K  = 1\r\n", "a", "k", "9", "[A]\r\nk=9\r\n"},
        {"new key after the last key keeps the blank line", "[A]\r\nk=1\r\n\r\n[B]\r\n", "A", "n", "2",
         "[A]\r\nk=1\r\nn=2\r\n\r\n[B]\r\n"},
        {"new key right after an empty section's line", "H\r\n\r\n[A]\r\n\r\n[B]\r\n", "A", "n", "2",
         "H\r\n\r\n[A]\r\nn=2\r\n\r\n[B]\r\n"},
        {"comment after the last key stays after the new key", "[A]\r\nk=1\r\n; note\r\n[B]\r\n", "A", "n", "2",
         "[A]\r\nk=1\r\nn=2\r\n; note\r\n[B]\r\n"},
        {"new section at the end", "[A]\r\nk=1\r\n", "B", "n", "2", "[A]\r\nk=1\r\n\r\n[B]\r\nn=2\r\n"},
        {"new section after a blank last line", "[A]\r\nk=1\r\n\r\n", "B", "n", "2", "[A]\r\nk=1\r\n\r\n[B]\r\nn=2\r\n"},
        {"empty document", "", "B", "n", "2", "[B]\r\nn=2\r\n"},
        {"duplicates: first section, first key", "[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\n", "A", "k", "9",
         "[A]\r\nk=9\r\nk=2\r\n[a]\r\nk=3\r\n"},
        {"duplicates: a key only in the later section is added to the first", "[A]\r\nx=1\r\n[A]\r\nk=3\r\n", "A", "k", "9",
         "[A]\r\nx=1\r\nk=9\r\n[A]\r\nk=3\r\n"},
        {"LF and a missing final break become CR LF", "[A]\nk=1\n[B]\nx=1", "B", "y", "2",
         "[A]\r\nk=1\r\n[B]\r\nx=1\r\ny=2\r\n"},
        {"mixed line ends", "[A]\r\nk=1\n\r\n[B]\nx=1\r\n", "A", "k", "3", "[A]\r\nk=3\r\n\r\n[B]\r\nx=1\r\n"},
        {"unknown lines survive", "junk line\r\n[A]\r\n???\r\nk=1\r\n\x01\x02\r\n", "A", "k", "2",
         "junk line\r\n[A]\r\n???\r\nk=2\r\n\x01\x02\r\n"},
        {"line breaks in a value become blanks", "[A]\r\nk=1\r\n", "A", "k", "x\r\n[B]\r\nPosX=999",
         "[A]\r\nk=x  [B]  PosX=999\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IniDocument doc = IniDocument::parse(c.before);
        doc.set(c.section, c.key, c.value);
        EXPECT_EQ(doc.serialize(), c.after);
    }
}

// A name that would not read back as itself is refused and leaves the document alone; any other
// reads back with its value.
TEST(IniDocument, SetRefusesNamesItCouldNotWriteBack)
{
    struct NameCase {
        std::string section;
        std::string key;
        int result;
    };
    // -1 means refused and 1 means written. Refused names are a section holding ']', a break or
    // NUL, and a key holding '=', a break or NUL, or one that is empty, only blanks, or starts
    // with ';' or '['. An empty section name is accepted.
    const NameCase cases[] = {
        {"a]b", "k", -1},
        {"]", "k", -1},
        {"a\rb", "k", -1},
        {"a\nb", "k", -1},
        {std::string("a\0b", 3), "k", -1},
        {"A", "a=b", -1},
        {"A", "=", -1},
        {"A", "a\rb", -1},
        {"A", "a\nb", -1},
        {"A", std::string("a\0b", 3), -1},
        {"A", "", -1},
        {"A", " \t", -1},
        {"A", "; note", -1},
        {"A", " [x", -1},
        {"New]", "k", -1},
        {"New\n", "k", -1},
        {"a[b", "k", 1},
        {"A", "x]", 1},
        {"A", "a b", 1},
        {"A", "k;", 1},
        {"", "k", 1},
        {"New", "k", 1},
    };
    const std::string before = "[A]\r\nk=1\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + c.section + "] " + c.key);
        IniDocument doc = IniDocument::parse(before);
        // The value holds ']', '=' and ';', which are refused in names, to show that a value is
        // written as given.
        EXPECT_EQ(doc.set(c.section, c.key, "v]=;"), c.result);
        if (c.result < 0) {
            EXPECT_EQ(doc.serialize(), before);
        } else {
            const IniDocument back = IniDocument::parse(doc.serialize());
            EXPECT_EQ(valueOf(back, c.section, c.key), "v]=;");
            // Checks that the existing key A/k keeps 1 unless it was the key being set.
            EXPECT_EQ(valueOf(back, "A", "k"), c.section == "A" && c.key == "k" ? "v]=;" : "1");
        }
    }
}

TEST(IniDocument, NulInAValueCannotSplitTheLine)
{
    IniDocument doc = IniDocument::parse("[A]\r\n");
    // The five-character value has a NUL and an LF, and each becomes one blank.
    doc.set("A", "k", std::string_view("a\0b\nc", 5));
    EXPECT_EQ(doc.serialize(), "[A]\r\nk=a b c\r\n");
}

// Lookups after inserts must still find sections below the insertion point.
TEST(IniDocument, ManySetsKeepSectionsInPlace)
{
    // The interleaved inserts into A, C and B push the later sections down after each set. Every
    // key must still be found in its own section and no other.
    IniDocument doc = IniDocument::parse("[A]\r\n\r\n[B]\r\n\r\n[C]\r\n");
    for (int i = 0; i < 50; ++i) {
        doc.set("A", "a" + std::to_string(i), std::to_string(i));
        doc.set("C", "c" + std::to_string(i), std::to_string(i));
        doc.set("B", "b" + std::to_string(i), std::to_string(i));
    }
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(valueOf(doc, "A", "a" + std::to_string(i)), std::to_string(i));
        EXPECT_EQ(valueOf(doc, "B", "b" + std::to_string(i)), std::to_string(i));
        EXPECT_EQ(valueOf(doc, "C", "c" + std::to_string(i)), std::to_string(i));
        EXPECT_EQ(valueOf(doc, "B", "a" + std::to_string(i)), "<missing>");
    }
    const std::string text = doc.serialize();
    EXPECT_EQ(text.find("[A]\r\na0=0\r\n"), 0u);
    EXPECT_NE(text.find("a49=49\r\n\r\n[B]\r\nb0=0\r\n"), std::string::npos);
    EXPECT_NE(text.find("b49=49\r\n\r\n[C]\r\nc0=0\r\n"), std::string::npos);
}

TEST(IniDocument, CrLfTextRoundTripsUnchanged)
{
    // Text already in CR LF, with an odd line and a blank-padded value, must serialize back byte
    // for byte.
    const std::string text = "Header\r\n\r\n[A]\r\nk=1\r\n; c\r\n\r\n[B]\r\n  odd line  \r\nx= spaced \r\n";
    EXPECT_EQ(IniDocument::parse(text).serialize(), text);
    EXPECT_EQ(IniDocument::parse("").serialize(), "");
}

TEST(IniDocument, AnyBytesParse)
{
    std::string garbage;
    // A fixed byte pattern followed by a one-megabyte line of '['. parse must accept it, and set
    // must still add a findable key.
    for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 7919) & 0xff));
    garbage += std::string(1 << 20, '[');  // a long line with no closing bracket
    IniDocument doc = IniDocument::parse(garbage);
    doc.set("General", "k", "v");
    EXPECT_EQ(valueOf(doc, "General", "k"), "v");
}

struct CleanCase {
    std::string raw;
    std::optional<std::string> expected;
};

TEST(CleanIniValue, QuotesBlanksAndLength)
{
    // Cleaning trims outer blanks and tabs, removes at most one matching pair of outer quotes and
    // drops a lone outer quote. It gives nullopt (the default) when the value is empty before the
    // quote step and cuts the result to kIniValueMax.
    const CleanCase cases[] = {
        {"plain", "plain"},
        {"  padded \t", "padded"},
        {"\"E\"", "E"},
        {"  \" E \"  ", "E"},
        {"'single'", "single"},
        {"\"'both'\"", "'both'"},  // only one pair is removed
        {"'mixed\"", "'mixed"},    // no pair; the lone double quote becomes a blank
        {"\"open", "open"},
        {"close\"", "close"},
        {"in\"side", "in\"side"},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"\"\"", std::nullopt},
        {"' '", std::nullopt},
        {"\"", ""},  // not empty before the quote step: an empty value, not the default
        {"C:/Users/Jürgen/日本/python.exe", "C:/Users/Jürgen/日本/python.exe"},
        {std::string(kIniValueMax, 'a'), std::string(kIniValueMax, 'a')},
        {std::string(kIniValueMax + 100, 'b'), std::string(kIniValueMax, 'b')},
        {"\"" + std::string(kIniValueMax, 'c') + "\"", std::string(kIniValueMax, 'c')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw.substr(0, 40));
        EXPECT_EQ(CleanIniValue(c.raw), c.expected);
    }
}

struct QuoteCase {
    std::string value;
    std::string written;
};

TEST(QuoteIniValue, WhatIsWrittenReadsBackUnchanged)
{
    // Values that cleaning would change, such as a leading or trailing quote, are written wrapped
    // so that cleaning them returns the value.
    const QuoteCase cases[] = {
        {"plain", "plain"},
        {"in\"side", "in\"side"},
        {"C:/Users/Jürgen/python.exe", "C:/Users/Jürgen/python.exe"},
        {"'x'", "\"'x'\""},
        {"'Figure 1'", "\"'Figure 1'\""},
        {"\"q\"", "\"\" \"q\" \"\""},
        {"a\"\"", "\"a\"\" \"\""},
        {"\"open", "\"\" \"open\""},
        {"it'", "\"it'\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(QuoteIniValue(c.value), c.written);
        EXPECT_EQ(CleanIniValue(QuoteIniValue(c.value)), c.value);
    }
    // Every short text of letters, quotes and inner blanks comes back as it went.
    const char alphabet[] = {'a', '"', '\'', ' '};
    // Each n from 0 to 4^length - 1 gives one text, its base-4 digits choosing characters. For
    // example, length 2 with n = 5 gives digits 1 and 1, which is two double quotes.
    for (int length = 1; length <= 6; ++length) {
        int combos = 1;
        for (int i = 0; i < length; ++i) combos *= 4;
        for (int n = 0; n < combos; ++n) {
            std::string value;
            for (int i = 0, m = n; i < length; ++i, m /= 4) value.push_back(alphabet[m % 4]);
            if (value.front() == ' ' || value.back() == ' ') continue;  // outer blanks are never kept
            EXPECT_EQ(CleanIniValue(QuoteIniValue(value)), value) << "[" << value << "] written as ["
                                                                  << QuoteIniValue(value) << "]";
        }
    }
    EXPECT_EQ(CleanIniValue(QuoteIniValue("  ")), std::nullopt) << "an empty text still reads as the default";
}

}  // namespace
}  // namespace pennix
