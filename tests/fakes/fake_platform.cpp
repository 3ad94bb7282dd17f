/*
 * Gives tests a scratch folder, whole-file reads and writes, and a program wired to fakes. A
 * TestContext makes its own folder and points the program's platform at its sibling members, so
 * those must live as long as the program. The clock is shared with the event pump, so waiting for
 * events moves the time the program reads.
 */
#include "fakes/fake_platform.h"

#include <fstream>
#include <random>
#include <sstream>

namespace tellaris::test {

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("tellaris-test-" + std::to_string(rd()));
        // False means the folder already exists, so another number is tried; other failures throw.
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests may leave read-only folders behind; make them writable so they can go.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Done before the iterator steps on, since stepping on opens this entry if it is a folder.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
    }
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const { WriteFile(path_ / name, bytes); }

std::string TempDir::read(const std::string& name) const { return ReadFile(path_ / name); }

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

PosixFileSystem& RealFiles() {
    // Built at the first call and shared by all callers.
    static PosixFileSystem files;
    return files;
}

TestContext::TestContext() {
    ctx.platform.messages = &messages;
    ctx.platform.events = &events;
    ctx.platform.clock = &clock;
    events.clock = &clock;
    ctx.platform.files = &files;
    ctx.platform.saves = &saves;
    ctx.platform.runView = &runView;
    ctx.platform.program.programFolder = home.folder();
    ctx.platform.program.programFileName = "tellaris";
}

}  // namespace tellaris::test
