// The traceback stream decoder on any standard error, cut into chunks anywhere: the answer after
// Finish is the same as for the whole stream fed at once, and its texts stay within their bounds.
// The first byte chooses the chunk sizes.

#include "FuzzCheck.h"
#include "run/modErrorDecoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    std::uint32_t seed = data[0] | 1u;
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);

    pennix::TracebackStreamDecoder whole;
    whole.Feed(stream);
    whole.Finish();

    pennix::TracebackStreamDecoder chunked;
    for (std::size_t at = 0; at < stream.size();) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        const std::size_t len = 1 + seed % 9;
        chunked.Feed(stream.substr(at, len));
        FUZZ_CHECK(chunked.PendingBytes() <= pennix::kTracebackLineMax + 8);
        at += len;
    }
    chunked.Finish();

    FUZZ_CHECK(whole.LineNumber() == chunked.LineNumber());
    FUZZ_CHECK(whole.ProgramFrameSeen() == chunked.ProgramFrameSeen());
    FUZZ_CHECK(whole.TracebackComplete() == chunked.TracebackComplete());
    FUZZ_CHECK(whole.HasCodeLine() == chunked.HasCodeLine());
    FUZZ_CHECK(whole.HasErrorText() == chunked.HasErrorText());
    FUZZ_CHECK(whole.CodeLine() == chunked.CodeLine());
    FUZZ_CHECK(whole.ErrorText() == chunked.ErrorText());
    FUZZ_CHECK(whole.LineNumber() >= 0);
    FUZZ_CHECK(whole.CodeLine().size() <= pennix::kErrorTextMax);
    FUZZ_CHECK(whole.ErrorText().size() <= pennix::kErrorTextMax);
    for (const std::string* text : {&whole.CodeLine(), &whole.ErrorText()})
        for (const char c : *text) FUZZ_CHECK(static_cast<unsigned char>(c) >= 32 || c == '\t');
    return 0;
}
