/*
 * Tests the traceback decoder. TracebackStreamDecoder is fed stderr text in one piece or in many
 * chunks, then Finish, and reports the program frame's line number, that frame's code line and the
 * exception text. pErrorDecoding_Decode does the same for a whole text and returns a DecodedText.
 * The cases cover which frames count as the program's, indentation and exception-group rules,
 * cutting lines to kTracebackLineMax bytes without splitting UTF-8 characters, flat memory on
 * endless lines, when a traceback counts as complete, and the rotation through the nineteen
 * headlines.
 */
#include "run/modErrorDecoding.h"

#include <gtest/gtest.h>

#include <string>

namespace pennix {
namespace {

// line is 0 when no program frame was found.
struct DecodeCase {
    const char* what;
    std::string text;
    int line;
    const char* code;   // nullptr: no code line found
    const char* error;  // nullptr: no error text found
};

TEST(ErrorDecoding, DecodesTracebackTable)
{
    // In "seven digits keep six", only the first six digits of the number are read.
    const DecodeCase cases[] = {
        {"the line-12 example",
         "Traceback (most recent call last):\r\n  File \"C:\\work\\Run.py\", line 12, in <module>\r\n"
         "    x = 1/0\r\nZeroDivisionError: division by zero\r\n",
         12, "x = 1/0", "division by zero"},
        {"innermost program frame wins",
         "Traceback (most recent call last):\n  File \"/p/run.py\", line 7, in <module>\n    f()\n"
         "  File \"/p/run.py\", line 3, in f\n    return 1/0\n"
         "  File \"/usr/lib/python3.11/lib.py\", line 99, in g\n    raise X\nZeroDivisionError: division by zero\n",
         3, "return 1/0", "division by zero"},
        {"File indented four spaces is ignored", "    File \"/p/run.py\", line 5, in <module>\n    y\n", 0, nullptr,
         nullptr},
        {"File indented three spaces is ignored too", "   File \"/p/run.py\", line 5\n  y = 2\n", 0, nullptr, nullptr},
        {"File at the line's start counts", "File \"/p/run.py\", line 5\n  y = 2\n", 5, "y = 2", nullptr},
        {"module not found",
         "  File \"/p/run.py\", line 1, in <module>\n    import x\nModuleNotFoundError: No module named 'x'\n", 1,
         "import x", "No module named 'x'"},
        {"exception name of 16 characters is read by its name",
         "  File \"/p/run.py\", line 2\n    go()\nSixteenCharsLongError: nope\n", 2, "go()", "nope"},
        {"exception name of 15 characters is found",
         "  File \"/p/run.py\", line 2\n    go()\nFifteenCharsLonError: yes\n", 2, "go()", "yes"},
        {"seven digits keep six", "  File \"/p/run.py\", line 1234567, in <module>\n", 123456, nullptr, nullptr},
        {"an imported rerun.py is not the program",
         "  File \"/p/rerun.py\", line 9, in g\n    bad\nNameError: name 'bad' is not defined\n", 0, nullptr,
         nullptr},
        {"dryrun.py neither", "  File \"/p/dryrun.py\", line 4\n    z\n", 0, nullptr, nullptr},
        {"RUN.PY in any case counts", "  File \"/P/RUN.PY\", line 8\n    q\n", 8, "q", nullptr},
        {"no digits is not a file line", "  File \"/p/run.py\", line x, in <module>\n    q\n", 0, nullptr, nullptr},
        {"no \"line\" is not a file line", "  File \"/p/run.py\", 12\n    q\n", 0, nullptr, nullptr},
        {"unquoted path is not a file line", "  File /p/run.py, line 12\n    q\n", 0, nullptr, nullptr},
        {"Error: before any file line is ignored", "ValueError: early\n", 0, nullptr, nullptr},
        {"warnings only", "/p/run.py:3: DeprecationWarning: old\n  warnings.warn(\"old\")\n", 0, nullptr, nullptr},
        {"frozen frames only",
         "  File \"<frozen runpy>\", line 198, in _run_module_as_main\n    x\nRuntimeError: inner\n", 0, nullptr,
         nullptr},
        {"CR-only line ends",
         "  File \"/p/run.py\", line 4, in <module>\r    print(a)\rNameError: name 'a' is not defined\r", 4,
         "print(a)", "name 'a' is not defined"},
        {"an exception without a message is named",
         "  File \"/p/run.py\", line 6, in <module>\n    time.sleep(9)\nKeyboardInterrupt\n", 6, "time.sleep(9)",
         "KeyboardInterrupt"},
        {"a custom exception", "  File \"/p/run.py\", line 6, in play\n    raise StopGame('q')\nStopGame: player pressed Q\n",
         6, "raise StopGame('q')", "player pressed Q"},
        {"a qualified name",
         "  File \"/p/run.py\", line 3\n    f()\njson.decoder.JSONDecodeError: Expecting value: line 1 column 1\n", 3,
         "f()", "Expecting value: line 1 column 1"},
        {"a message beginning with a colon", "  File \"/p/run.py\", line 3\n    f()\nStop: : x\n", 3, "f()", ": x"},
        {"a closing line that is no exception line has no message",
         "  File \"/p/run.py\", line 3\n    f()\nFatal Python error: Aborted\n", 3, "f()", nullptr},
        {"no source: the exception line is not the code line", "  File \"/p/run.py\", line 5\nStopGame\n", 5, nullptr,
         "StopGame"},
        {"lines after the closing line change nothing",
         "  File \"/p/run.py\", line 3\n    f()\nValueError: real\nOtherError: later\n  indented\n", 3, "f()",
         "real"},
        {"a later traceback of the program wins, a library-only one does not",
         "  File \"/p/run.py\", line 3\n    f()\nValueError: one\nTraceback (most recent call last):\n"
         "  File \"/p/run.py\", line 8\n    g()\nKeyError: 'two'\nTraceback (most recent call last):\n"
         "  File \"/usr/lib/x.py\", line 1\n    h()\nOSError: lib\n",
         8, "g()", "'two'"},
        {"a folder name holding a quote",
         "  File \"/p/my \"game\"/run.py\", line 7, in <module>\n    x = 1/0\nZeroDivisionError: division by zero\n", 7,
         "x = 1/0", "division by zero"},
        {"an exception group at any depth, its last sub-exception wins",
         "  + Exception Group Traceback (most recent call last):\n"
         "  |   File \"/p/run.py\", line 9, in <module>\n  |     main()\n  | ExceptionGroup: outer (2 sub-exceptions)\n"
         "  +-+---------------- 1 ----------------\n"
         "    | Exception Group Traceback (most recent call last):\n"
         "    |   File \"/p/run.py\", line 4, in main\n    |     inner()\n    | ExceptionGroup: inner (1 sub-exception)\n"
         "    +-+---------------- 1 ----------------\n"
         "      | Traceback (most recent call last):\n"
         "      |   File \"/p/run.py\", line 2, in inner\n      |     raise TypeError('t')\n      | TypeError: t\n"
         "      +------------------------------------\n"
         "    +---------------- 2 ----------------\n"
         "    | KeyError: 'k'\n"
         "    +------------------------------------\n",
         2, "raise TypeError('t')", "t"},
        {"a group's own frame when no sub-exception has one",
         "  + Exception Group Traceback (most recent call last):\n"
         "  |   File \"/p/run.py\", line 5, in <module>\n  |     raise ExceptionGroup('many', [ValueError(1)])\n"
         "  | ExceptionGroup: many (1 sub-exception)\n  +-+---------------- 1 ----------------\n"
         "    | ValueError: 1\n    +------------------------------------\n",
         5, "raise ExceptionGroup('many', [ValueError(1)])", "many (1 sub-exception)"},
        {"bars outside a group are plain lines", "  | File \"/p/run.py\", line 5\n", 0, nullptr, nullptr},
    };
    // Every case uses a fresh decoder given "Run.py". Paths ending run.py or RUN.PY match it,
    // while rerun.py and dryrun.py do not, so the whole file name is compared, ignoring case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TracebackStreamDecoder d("Run.py");
        d.Feed(c.text);
        d.Finish();
        EXPECT_EQ(d.LineNumber(), c.line);
        EXPECT_EQ(d.HasCodeLine(), c.code != nullptr);
        if (c.code) {
            EXPECT_EQ(d.CodeLine(), c.code);
        }
        EXPECT_EQ(d.HasErrorText(), c.error != nullptr);
        if (c.error) {
            EXPECT_EQ(d.ErrorText(), c.error);
        }
        // The whole-text decode must agree with the stream decoder on the line number.
        EXPECT_EQ(pErrorDecoding_Decode(c.text, "Run.py").line, c.line);
    }
}

TEST(ErrorDecoding, WholeTextGivesTheTextsForTheMessage)
{
    const DecodedText d = pErrorDecoding_Decode("  File \"/p/run.py\", line 12, in <module>\n    x = 1/0\n"
                                                "ZeroDivisionError: division by zero\n",
                                                "Run.py");
    ASSERT_EQ(d.line, 12);
    // The message text is the error text, a CR LF, two spaces, then the code line.
    EXPECT_EQ(ErrorMessageText(d.errorText, d.codeLine), "division by zero\r\n  x = 1/0");
    EXPECT_EQ(d.errorText, "division by zero");
    // Each decode answers for its own text alone: nothing of an earlier one is kept.
    const DecodedText none = pErrorDecoding_Decode("nothing here\n", "Run.py");
    EXPECT_EQ(none.line, 0);
    EXPECT_EQ(none.codeLine, "");
    EXPECT_EQ(none.errorText, "");
}

TEST(ErrorDecoding, HostileTextsAreCutCleanAndBounded)
{
    // 150 two-byte characters: the cut must not split one.
    std::string longError;
    // 150 copies of a two-byte character make a 300-byte error text.
    for (int i = 0; i < 150; ++i) longError += "\xC3\xA9";
    // The code line holds an escape byte and a 0x01 byte, and its 200 'b' bytes push it past the
    // cut.
    const std::string text = "  File \"/p/run.py\", line 2\n    a\x1b[31m = \x01" + std::string(200, 'b')
                             + "\nValueError: " + longError + "\n";
    TracebackStreamDecoder d;
    d.Feed(text);
    d.Finish();
    EXPECT_EQ(d.LineNumber(), 2);
    // The cut to 100 bytes lands between characters here, keeping 50 whole ones.
    EXPECT_EQ(d.ErrorText().size(), 100u);
    EXPECT_EQ(d.ErrorText(), longError.substr(0, 100));
    EXPECT_LE(d.CodeLine().size(), 100u);
    // Only control bytes are dropped. The ESC byte goes, but "[31m" stays.
    EXPECT_EQ(d.CodeLine().substr(0, 8), "a[31m = ");
    // No byte below 32 is left in the code line.
    for (const char c : d.CodeLine()) EXPECT_GE(static_cast<unsigned char>(c), 32);

    // A line with a lead byte at the cut: 99 ASCII then a 3-byte character.
    TracebackStreamDecoder e;
    // 99 ASCII bytes and a 3-byte character make 102 bytes, so a cut at 100 would fall inside it.
    // The whole character is dropped instead, leaving 99 bytes. The newline ends the line without
    // Finish.
    e.Feed("  File \"/p/run.py\", line 2\n    " + std::string(99, 'c') + "\xE2\x82\xAC" + "\n");
    EXPECT_EQ(e.CodeLine(), std::string(99, 'c'));
}

TEST(ErrorDecoding, EndlessLinesKeepMemoryFlat)
{
    TracebackStreamDecoder d;
    // Each chunk is 64 KiB with no line end.
    const std::string chunk(64 * 1024, 'z');
    std::string withNul = chunk;
    // Every other chunk carries a NUL at byte 100.
    withNul[100] = '\0';
    // 160 chunks of 64 KiB give 10 MiB on one line.
    for (int i = 0; i < 160; ++i) {  // 10 MB without a line end
        d.Feed(i % 2 ? chunk : withNul);
        // However long the line grows, the decoder keeps no more than kTracebackLineMax bytes of
        // it.
        ASSERT_LE(d.PendingBytes(), kTracebackLineMax);
    }
    // The endless line, when it finally ends, does not disturb the next traceback.
    d.Feed("\n  File \"/p/run.py\", line 3\n    x = 1/0\nZeroDivisionError: division by zero\n");
    EXPECT_EQ(d.LineNumber(), 3);
    EXPECT_EQ(d.CodeLine(), "x = 1/0");
    EXPECT_TRUE(d.TracebackComplete());
    // The text ends with a newline, so nothing is left pending.
    EXPECT_EQ(d.PendingBytes(), 0u);

    // A file line longer than the kept head loses its tail, number and all, whole or in chunks.
    const std::string longFileLine = "  File \"/p/run.py\"" + std::string(5000, ' ') + "line 9\n";
    TracebackStreamDecoder whole, split;
    whole.Feed(longFileLine);
    // Feeding one byte at a time must give the same result as feeding the whole line.
    for (char c : longFileLine) split.Feed(std::string_view(&c, 1));
    EXPECT_EQ(whole.LineNumber(), 0);
    EXPECT_EQ(split.LineNumber(), 0);
    EXPECT_FALSE(split.ProgramFrameSeen());
}

// A line cut at kTracebackLineMax inside a character shows the characters before it, whole.
TEST(ErrorDecoding, CutLineKeepsWholeUtf8Characters)
{
    // Characters of 2, 3 and 4 bytes are tested.
    for (const std::string ch : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        // inside counts how many bytes of the fourth character fall before the cut.
        for (std::size_t inside = 1; inside < ch.size(); ++inside) {
            // Spaces (skipped when shown), "s = ", three whole characters, then the cut `inside`
            // bytes into the fourth.
            const std::size_t spaces = kTracebackLineMax - 4 - 3 * ch.size() - inside;
            std::string row;
            for (int i = 0; i < 50; ++i) row += ch;
            const std::string codeLine = std::string(spaces, ' ') + "s = " + row;
            std::string expected = "s = ";
            for (int i = 0; i < 3; ++i) expected += ch;
            // The error line has the same length, so it is cut at the same place.
            const std::string text =
                "  File \"/p/run.py\", line 4\n" + codeLine + "\nValueError: " + codeLine.substr(12) + "\n";
            // Each text is fed all at once, one byte at a time, and in 4093-byte chunks, and every
            // pattern must give the same result.
            for (const std::size_t chunk : {text.size(), std::size_t{1}, std::size_t{4093}}) {
                SCOPED_TRACE(std::to_string(ch.size()) + "-byte character cut after " + std::to_string(inside) +
                             ", chunks of " + std::to_string(chunk));
                TracebackStreamDecoder d;
                for (std::size_t at = 0; at < text.size(); at += chunk)
                    d.Feed(std::string_view(text).substr(at, chunk));
                d.Finish();
                EXPECT_EQ(d.LineNumber(), 4);
                EXPECT_EQ(d.CodeLine(), expected);
                EXPECT_EQ(d.ErrorText(), expected);
            }
        }
    }
}

TEST(ErrorDecoding, CompletionWaitsForTheExceptionLine)
{
    TracebackStreamDecoder d;
    d.Feed("Traceback (most recent call last):\n  File \"/p/run.py\", line 2, in <module>\n    int('x')\n");
    // No exception line has arrived yet, so the traceback is not complete.
    EXPECT_FALSE(d.TracebackComplete());
    d.Feed("ValueError: bad int\n\nDuring handling of the above exception, another exception occurred:\n\n");
    // "ValueError: bad int" completes the traceback, and the "During handling" lines after it do
    // not undo that.
    EXPECT_TRUE(d.TracebackComplete());
    d.Feed("Traceback (most recent call last):\n  File \"/p/run.py\", line 4, in <module>\n");
    // A new Traceback header makes the decoder incomplete again.
    EXPECT_FALSE(d.TracebackComplete());
    d.Feed("    raise RuntimeError('bad')\nRuntimeError: bad\n");
    EXPECT_TRUE(d.TracebackComplete());
    // The later traceback's program frame supplies the line number.
    EXPECT_EQ(d.LineNumber(), 4);
    // Reset clears the line, the error text and the completion flag.
    d.Reset();
    EXPECT_EQ(d.LineNumber(), 0);
    EXPECT_FALSE(d.HasErrorText());
    EXPECT_FALSE(d.TracebackComplete());
}

TEST(ErrorDecoding, HeadlinesRotateThroughAllNineteen)
{
    ErrorHeadlines rotation;
    const auto& list = ErrorHeadlineList();
    EXPECT_STREQ(list[0], "What the Sigma!");
    EXPECT_STREQ(list[18], "Grubnik Tax! You lost points.");
    // Twenty calls run through all nineteen headlines, and the twentieth wraps back to list[0].
    for (int i = 0; i < 20; ++i) EXPECT_STREQ(rotation.Next(), list[static_cast<std::size_t>(i % 19)]) << i;
    // After 20 calls the index is 20 mod 19 = 1.
    EXPECT_EQ(rotation.index(), 1u);
}

}  // namespace
}  // namespace pennix
