// The settings file reader on any bytes: load them as Pennix.ini, write every section back, load
// that into fresh settings and write again. The second write must change no byte: the values read
// are the values written.

#include "FuzzCheck.h"
#include "settings/SettingsRecord.h"
#include "settings/modIniFileJX.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

const std::string& Folder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/pennix-settings-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        FUZZ_CHECK(made != nullptr);
        return std::string(made);
    }();
    return folder;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Folder() + "/Pennix.ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    pennix::Settings first;
    pennix::modIniFileJX firstIni(first);
    firstIni.IniFileLoad(Folder(), "2024-01-01");
    FUZZ_CHECK(firstIni.IniFileWriteSections(pennix::kSecAll) == 0);
    const std::string written = ReadAll(path);

    pennix::Settings second;
    pennix::modIniFileJX secondIni(second);
    secondIni.IniFileLoad(Folder(), "2024-01-01");
    FUZZ_CHECK(secondIni.IniFileWriteSections(pennix::kSecAll) == 0);
    const std::string rewritten = ReadAll(path);
    if (written != rewritten) {
        // Both files stay for a diff.
        std::ofstream(Folder() + "/first.ini", std::ios::binary) << written;
        std::ofstream(Folder() + "/second.ini", std::ios::binary) << rewritten;
        std::fprintf(stderr, "the two writes differ: %s/first.ini, %s/second.ini\n", Folder().c_str(), Folder().c_str());
        FUZZ_CHECK(written == rewritten);
    }
    return 0;
}
