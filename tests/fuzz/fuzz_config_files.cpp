// Random settings files and location books through their readers and the list filling. The first byte
// chooses the switch A, the next two the length of the settings part; the rest is the book. Every
// reading must end without a fault, and the table may never hold more than it has room for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "session/program.h"
#include "platform/posix/posix_file_system.h"
#include "startup/startup.h"

namespace {

using namespace tellaris;

// The program folder of the two files, removed when the fuzzer ends.
struct FuzzHome {
    FuzzHome() {
        char folder[] = "/tmp/tellaris-fuzz-XXXXXX";
        if (!::mkdtemp(folder)) std::abort();
        path = std::string(folder) + "/";
    }
    ~FuzzHome() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

const std::string& Home() {
    static const FuzzHome home;
    return home.path;
}

void Write(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::ofstream(Home() + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    static Program ctx;
    static PosixFileSystem files;
    ctx.platform.files = &files;
    ctx.platform.program.programFolder = Home();
    ctx.settings = Settings{};
    ctx.settings.SwitchA = data[0] & 1;  // errors are cleared silently or go to no message interface
    const std::size_t settingsSize = std::min<std::size_t>(size - 3, data[1] * 256u + data[2]);
    Write("Tellaris.ini", data + 3, settingsSize);
    Write("Orvelle.ini", data + 3 + settingsSize, size - 3 - settingsSize);

    ReadSettings(ctx);
    // A backup folder that can never be made, so that no code of the book creates anything.
    ctx.settings.BACKUPDATAPATH = "/proc/tellaris-fuzz-none/";
    if (ReadLocationBook(ctx)) FillLocationList(ctx);
    if (ctx.table.LocationCount < 0 || ctx.table.LocationCount > MaxLocations) std::abort();
    if (ctx.list.rowCount() > ctx.table.LocationCount) std::abort();
    return 0;
}
