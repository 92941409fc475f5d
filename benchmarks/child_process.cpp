/*
 * Starts a helper program with its own environment and folder, and exchanges bytes with it over
 * two pipes. The constructor builds the pipes, spawns the child and keeps the parent's ends; send
 * and receive use these until wait closes them and collects the exit status. A failed pipe or
 * spawn leaves pid_ at -1, which started() reports.
 */
#include "benchmarks/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

bool replaced(const char* entry) {
    // The '=' ends each name, so a longer one that merely begins alike is kept.
    for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "XDG_RUNTIME_DIR="}) {
        if (std::strncmp(entry, name, std::strlen(name)) == 0) return true;
    }
    return false;
}

// Both pipes are moved above the child's 3 and 4, so that neither dup2 can clobber the other end.
bool high_pipe(int fds[2]) {
    int low[2];
    if (pipe2(low, O_CLOEXEC) != 0) return false;
    for (int i = 0; i < 2; ++i) {
        // Close-on-exec keeps these copies out of the child, while dup2 leaves its 3 and 4 open. A
        // child holding the write end of its own commands would never see them end.
        fds[i] = fcntl(low[i], F_DUPFD_CLOEXEC, 10);
        close(low[i]);
    }
    if (fds[0] >= 0 && fds[1] >= 0) return true;
    for (int i = 0; i < 2; ++i) {
        if (fds[i] >= 0) close(fds[i]);
    }
    return false;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& dir) {
    int to_child[2];
    int from_child[2];
    if (!high_pipe(to_child)) return;
    if (!high_pipe(from_child)) {
        close(to_child[0]);
        close(to_child[1]);
        return;
    }
    std::vector<std::string> env_text = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR=" + dir};
    for (char** e = environ; *e != nullptr; ++e) {
        if (!replaced(*e)) env_text.emplace_back(*e);
    }
    std::vector<char*> env;
    // Pointers are taken once the vector is full, as growth could move the strings.
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    std::vector<std::string> arg_text = argv;
    std::vector<char*> args;
    for (std::string& a : arg_text) args.push_back(a.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 3);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 4);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    close(to_child[0]);
    // While the parent held this write end, receive could not see the child's exit as end of file.
    close(from_child[1]);
    commands_ = to_child[1];
    answers_ = from_child[0];
}

ChildProcess::~ChildProcess() { wait(); }

bool ChildProcess::send(char command) {
    while (true) {
        ssize_t n = write(commands_, &command, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

bool ChildProcess::receive(void* bytes, size_t size) {
    auto* at = static_cast<char*>(bytes);
    while (size > 0) {
        // A read may return less than asked: 8 bytes can come as 5, then 3.
        ssize_t n = read(answers_, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

int ChildProcess::wait(rusage* usage) {
    // Closing comes before waiting: a child blocked on its next command then reads end of file and
    // can exit.
    if (commands_ >= 0) close(commands_);
    if (answers_ >= 0) close(answers_);
    commands_ = answers_ = -1;
    if (pid_ <= 0) return -1;
    int status = -1;
    rusage ignored{};
    while (wait4(pid_, &status, 0, usage ? usage : &ignored) < 0 && errno == EINTR) {
    }
    // A later call, such as the destructor's, now returns -1 without waiting.
    pid_ = -1;
    return status;
}
