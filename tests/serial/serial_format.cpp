// serial_format: the serial monitor's text for bytes on standard input, or the bytes a Send writes.
//
//   serial_format [--format N] [--stamp none|time|delta] [--term N] [--chunks N,M,...] < bytes
//     prints exactly what the received box shows (line breaks as LF). The bytes are handed over in
//     the given sizes (the last size repeats; one chunk of everything without --chunks), with a
//     tick after each chunk. The local time starts at 14:03:27.000 and every tick adds 10 ms.
//   serial_format --send TEXT [--trans none|values] [--txterm crlf|cr|lf|none]
//     prints the bytes Send writes as lower-case hex without spaces.
#include "serial/modSerialMonitor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fputs("usage: serial_format [--format 0..5] [--stamp none|time|delta] [--term 0..10] [--chunks N,M,...]\n"
               "       serial_format --send TEXT [--trans none|values] [--txterm crlf|cr|lf|none]\n",
               stderr);
    return 2;
}

bool Number(const std::string& text, int low, int high, int& value)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::atoi(text.c_str());
    return value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace pennix;
    int format = 0, term = 0, stamp = 0, trans = 0, txterm = 1;
    bool send = false;
    std::string sendText;
    std::vector<int> chunks;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "--format") {
            if (!Number(value, 0, 5, format)) return Usage();
        } else if (arg == "--term") {
            if (!Number(value, 0, 10, term)) return Usage();
        } else if (arg == "--stamp") {
            if (value == "none") stamp = 0;
            else if (value == "time") stamp = 1;
            else if (value == "delta") stamp = 2;
            else return Usage();
        } else if (arg == "--chunks") {
            std::size_t from = 0;
            while (from <= value.size()) {
                const std::size_t comma = std::min(value.find(',', from), value.size());
                int n = 0;
                if (!Number(value.substr(from, comma - from), 1, 1 << 24, n)) return Usage();
                chunks.push_back(n);
                from = comma + 1;
            }
        } else if (arg == "--send") {
            send = true;
            sendText = value;
        } else if (arg == "--trans") {
            if (value == "none") trans = 0;
            else if (value == "values") trans = 1;
            else return Usage();
        } else if (arg == "--txterm") {
            if (value == "none") txterm = 0;
            else if (value == "crlf") txterm = 1;
            else if (value == "cr") txterm = 2;
            else if (value == "lf") txterm = 3;
            else return Usage();
        } else {
            return Usage();
        }
    }

    if (send) {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string hex;
        for (const std::uint8_t b : SendBytes(sendText, trans, txterm)) {
            hex += kDigits[b >> 4];
            hex += kDigits[b & 15];
        }
        std::printf("%s\n", hex.c_str());
        return 0;
    }

    std::cin >> std::noskipws;
    const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::int64_t now = 0;
    MonitorClock clock;
    clock.tickMs = [&now] { return now; };
    clock.timeOfDay = [&now] {
        const std::int64_t ms = 27000 + now;  // from 14:03:27.000
        const std::int64_t minutes = 3 + ms / 60000;
        return TimeOfDay{static_cast<int>((14 + minutes / 60) % 24), static_cast<int>(minutes % 60),
                         static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000)};
    };
    modSerialMonitorRx rx(clock);
    rx.SetOptions(format, term, stamp);

    std::string box;
    const auto toBox = [&] {
        if (rx.clearBox()) box.clear();
        const std::string& add = rx.text();
        const BoxTrim trim = BoxTrimFor(static_cast<std::int64_t>(box.size()), static_cast<std::int64_t>(add.size()));
        box.erase(0, static_cast<std::size_t>(trim.fromBox));
        box.append(add, static_cast<std::size_t>(trim.fromNew), std::string::npos);
        rx.TakeText();
    };
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    const int total = static_cast<int>(input.size());
    int at = 0;
    std::size_t next = 0;
    do {
        int size = chunks.empty() ? total : chunks[std::min(next, chunks.size() - 1)];
        ++next;
        size = std::min(size, total - at);
        int pos = 0;
        if (size > 0) rx.pAddRxData(bytes + at, size, pos, size);
        at += size;
        toBox();
        rx.pTimerTic();
        toBox();
        now += 10;
    } while (at < total);
    std::fwrite(box.data(), 1, box.size(), stdout);
    return 0;
}
