// A fit's worker processes seen from outside: none outlives the run, and
// one lost on the way costs time, never a different answer.
#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "pty_harness.h"

namespace talmorix::e2e {
namespace {

const std::string kDeclinations = std::string(TALMORIX_SOURCE_DIR) + "/examples/declinations.txt";

// The declination table fitted over `grid` on four workers, as text on
// standard output.
std::vector<std::string> fitArguments(const std::string& grid) {
    return {"table",  "--keys",   "si rc1 si * 60/ asi", "--radius", "60", "--places", "2", "--compare",
            kDeclinations, "--fit", grid,                   "--jobs",   "4",  "--format", "tsv"};
}

// Some 37 seconds of work on four processes: far longer than any test waits.
const std::string kLongGrid = "1=23;0..24;0/0;0,0,1";
// About a second on four processes.
const std::string kShortGrid = "1=23;0..24;0/0;0,1";

struct Started {
    pid_t pid = -1;
    std::string output;  // the file standard output goes to
};

// The program started without waiting for it, standard output into a file
// of its own, standard error discarded.
Started startInBackground(const std::vector<std::string>& arguments) {
    Started run;
    char pattern[] = "/tmp/talmorix-fit-XXXXXX";
    const int out = mkstemp(pattern);
    run.output = pattern;
    run.pid = fork();
    if (run.pid == 0) {
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(TALMORIX_BINARY)};
        for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(TALMORIX_BINARY, argv.data());
        _exit(127);
    }
    close(out);
    return run;
}

// A process's state letter and parent from /proc; 0 for the letter when it
// is gone.
struct ProcessFacts {
    char state = 0;
    pid_t parent = 0;
};

ProcessFacts factsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    ProcessFacts facts;
    if (!std::getline(in, line)) return facts;
    // The command name in parentheses may hold blanks: the fields after it count.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    rest >> facts.state >> facts.parent;
    return facts;
}

std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    DIR* proc = opendir("/proc");
    if (!proc) return children;
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
        if (pid > 0 && factsOf(pid).parent == parent) children.push_back(pid);
    }
    closedir(proc);
    return children;
}

bool hasEnded(pid_t pid) {
    const char state = factsOf(pid).state;
    return state == 0 || state == 'Z' || state == 'X';
}

template <typename Condition>
bool within(std::chrono::milliseconds patience, Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::vector<pid_t> fourWorkersOf(pid_t parent) {
    std::vector<pid_t> workers;
    within(std::chrono::milliseconds(10000), [&] {
        workers = childrenOf(parent);
        return workers.size() == 4;
    });
    return workers;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// However the parent is ended, its workers end with it: by its own hand
// when it gets to act on a stop signal, and by the system when it cannot
// (SIGKILL).
TEST(FitWorkers, NoneOutlivesItsParent) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        const Started run = startInBackground(fitArguments(kLongGrid));
        const std::vector<pid_t> workers = fourWorkersOf(run.pid);
        ASSERT_EQ(workers.size(), 4u);
        kill(run.pid, signal);
        int status = 0;
        ASSERT_EQ(waitpid(run.pid, &status, 0), run.pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        for (const pid_t worker : workers) {
            EXPECT_TRUE(within(std::chrono::milliseconds(5000), [&] { return hasEnded(worker); }))
                << "worker " << worker << " still runs";
            if (!hasEnded(worker)) kill(worker, SIGKILL);
        }
        unlink(run.output.c_str());
    }
}

// A worker killed half way: the parent computes the whole grid once more
// itself, and ranks the values exactly as an undisturbed run does.
TEST(FitWorkers, AWorkerLostHalfWayLeavesTheRankingAsItIs) {
    // Waited for without a time limit: on a busy machine the fit may take a while.
    const Started plain = startInBackground(fitArguments(kShortGrid));
    int plainStatus = 0;
    ASSERT_EQ(waitpid(plain.pid, &plainStatus, 0), plain.pid);
    ASSERT_TRUE(WIFEXITED(plainStatus) && WEXITSTATUS(plainStatus) == 0) << plainStatus;
    const std::string undisturbed = contents(plain.output);
    unlink(plain.output.c_str());
    const Started run = startInBackground(fitArguments(kShortGrid));
    const std::vector<pid_t> workers = fourWorkersOf(run.pid);
    ASSERT_EQ(workers.size(), 4u);
    kill(workers[1], SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(run.pid, &status, 0), run.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(contents(run.output), undisturbed);
    unlink(run.output.c_str());
}

}  // namespace
}  // namespace talmorix::e2e
