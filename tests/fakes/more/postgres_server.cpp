/*
 * Runs a private database server for a test by calling the PostgreSQL command-line tools. The
 * constructor prepares the folder and password files, then runs initdb, pg_ctl and createdb in
 * that order, each needing the one before; the first to fail leaves its output in failure_, which
 * is what started() looks at. Commands go through run, which drops root where the server needs it.
 * Stalling and resuming find the processes through the pid file in the data folder.
 */
#include "fakes/more/postgres_server.h"

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fakes/more/run_program.h"

namespace tellaris::test {

namespace {

constexpr const char* Bin = "/usr/lib/postgresql/15/bin/";

// The process ids of pid and every process below it.
std::vector<pid_t> ProcessTree(pid_t root) {
    // The list is also the queue: children found are appended and get their own pass over /proc,
    // so grandchildren follow. With 10 the parent of 11 and 11 of 12, it grows to 10, 11, 12.
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            std::getline(stat, line);
            // The name in brackets may itself hold spaces or brackets, so the last ')' is taken:
            // in "11 (a) b) S 10" the text two places on starts at S, then comes the parent 10.
            const std::size_t close = line.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream rest(line.substr(close + 2));
            char state = 0;
            pid_t parent = 0;
            rest >> state >> parent;
            if (parent == tree[i]) tree.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return tree;
}

}  // namespace

PostgresServer::PostgresServer() {
    namespace fs = std::filesystem;
    asNobody_ = geteuid() == 0;
    // Search permission for others lets nobody reach data and socket below this folder.
    fs::permissions(folder_.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    folder_.write("pw", std::string(Password) + "\n");
    folder_.write("pgpass", std::string("*:*:*:tellaris:") + Password + "\n");
    // libpq ignores a password file that group or others may access.
    fs::permissions(folder_.path() / "pgpass", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(folder_.path() / "data");
    fs::create_directories(folder_.path() / "socket");
    if (asNobody_) {
        int code = 0;
        // As nobody, initdb reads pw and fills data, and the server puts its socket and log in
        // socket, so all three change owner.
        run({"/bin/chown", "nobody", folder_.folder() + "data", folder_.folder() + "socket", folder_.folder() + "pw"},
            false, code);
    }
    int code = 0;
    const std::string out = run({std::string(Bin) + "initdb", "-D", folder_.folder() + "data", "-U", "tellaris",
                                 "--auth=scram-sha-256", "--pwfile=" + folder_.folder() + "pw", "--no-sync"},
                                true, code);
    if (code != 0) {
        failure_ = "initdb: " + out;
        return;
    }
    if (!start()) return;
    const std::string made = run(
        {std::string(Bin) + "createdb", "-h", folder_.folder() + "socket", "-U", "tellaris", "counts"}, false, code);
    if (code != 0) failure_ = "createdb: " + made;
}

PostgresServer::~PostgresServer() {
    // Processes held still would not act on the shutdown signal, and pg_ctl -w would wait for
    // them.
    resume();
    int code = 0;
    run({std::string(Bin) + "pg_ctl", "-D", folder_.folder() + "data", "-m", "immediate", "-w", "stop"}, true, code);
}

bool PostgresServer::start() {
    int code = 0;
    const std::string out = run(
        {std::string(Bin) + "pg_ctl", "-D", folder_.folder() + "data", "-l", folder_.folder() + "socket/log", "-w",
         "-o", "-c listen_addresses= -c unix_socket_directories=" + folder_.folder() + "socket -c fsync=off", "start"},
        true, code);
    if (code != 0) failure_ = "pg_ctl start: " + out + ReadFile(folder_.path() / "socket" / "log");
    return code == 0;
}

void PostgresServer::stop() {
    int code = 0;
    run({std::string(Bin) + "pg_ctl", "-D", folder_.folder() + "data", "-m", "immediate", "-w", "stop"}, true, code);
}

std::string PostgresServer::url() const { return "postgresql://tellaris@/counts?host=" + folder_.folder() + "socket"; }

std::string PostgresServer::psql(const std::string& query) const {
    int code = 0;
    return run({"/usr/bin/psql", "-X", "-q", "-A", "-t", "-h", folder_.folder() + "socket", "-U", "tellaris", "-d",
                "counts", "-v", "ON_ERROR_STOP=1", "-c", query},
               false, code);
}

void PostgresServer::stall() {
    // The file starts with the main process id on a line of its own, and stol stops at the line's
    // end. No file means no server to signal.
    const std::string pidFile = ReadFile(folder_.path() / "data" / "postmaster.pid");
    if (pidFile.empty()) return;
    for (pid_t pid : ProcessTree(static_cast<pid_t>(std::stol(pidFile)))) kill(pid, SIGSTOP);
}

void PostgresServer::resume() {
    const std::string pidFile = ReadFile(folder_.path() / "data" / "postmaster.pid");
    if (pidFile.empty()) return;
    for (pid_t pid : ProcessTree(static_cast<pid_t>(std::stol(pidFile)))) kill(pid, SIGCONT);
}

std::string PostgresServer::run(const std::vector<std::string>& command, bool asServerUser, int& exitCode) const {
    std::string program = command.front();
    std::vector<std::string> args(command.begin() + 1, command.end());
    if (asServerUser && asNobody_) {
        // The "--" ends setpriv's own options, so -D and the rest reach the program: initdb -D X
        // becomes setpriv, its options, --, initdb -D X.
        args.insert(args.begin(), {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", program});
        program = "/usr/bin/setpriv";
    }
    const ProgramResult r =
        RunProgram(program, args, {{"PGPASSFILE", passFile()}, {"LC_ALL", "C"}}, folder_.folder(), 60);
    exitCode = r.exitCode;
    return exitCode == 0 ? r.out : r.out + r.err;
}

}  // namespace tellaris::test
