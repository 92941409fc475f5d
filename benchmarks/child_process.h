// The helper processes of the replay benchmark: started headless in a folder of their own, with
// one pipe to send them commands (their fd 3) and one to read their answers (their fd 4).
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

class ChildProcess {
public:
    // Runs argv[0] with argv in `dir`, with the dummy video and audio drivers, DISPLAY unset and
    // XDG_RUNTIME_DIR set to `dir`, so that the game's lock never meets a copy the user runs.
    ChildProcess(const std::vector<std::string>& argv, const std::string& dir);
    ~ChildProcess();  // closes the pipes and waits
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    bool send(char command);
    // False when the child closed its end first.
    bool receive(void* bytes, size_t size);
    bool receive(int64_t* value) { return receive(value, sizeof *value); }
    // The exit status as waitpid gives it, and what the kernel counted of the child.
    int wait(rusage* usage = nullptr);

private:
    pid_t pid_ = -1;
    int commands_ = -1;
    int answers_ = -1;
};
