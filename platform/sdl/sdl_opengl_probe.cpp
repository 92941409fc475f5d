// What OpenGL this machine has, asked in a short-lived copy of the program. SDL never unloads
// OpenGL on X11 once a context was made, and Mesa's software rasteriser alone keeps about 60 MB
// and a thread per core: a cost the window surface path would carry for nothing. And a broken
// driver takes down only the copy (an X error from GLX ends the process that asked).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_opengl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_testing.h"

extern char** environ;

namespace {

// Set in the copy's environment: the pipe to answer on.
constexpr const char* ProbeVariable = "TARNWEALD_OPENGL_PROBE";
constexpr int ProbeTimeLimitMs = 10000;

// The renderer string of a context in a hidden window, or "" with the reason in `error`.
std::string probe_here(std::string& error) {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr) {
        error = SDL_GetError();
        return {};
    }
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const GLubyte*(APIENTRY*)(GLenum);
        auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const GLubyte* text = get_string ? get_string(GL_RENDERER) : nullptr;
        if (text != nullptr) name = reinterpret_cast<const char*>(text);
        if (name.empty()) error = "no renderer string";
        SDL_GL_DeleteContext(context);
    } else {
        error = SDL_GetError();
    }
    SDL_DestroyWindow(probe);
    return name;
}

// The copy: answers "R<renderer>" or "E<error>" on the pipe and ends before main.
[[maybe_unused]] const bool probe_copy = [] {
    const char* fd_text = std::getenv(ProbeVariable);
    if (fd_text == nullptr) return false;
    int fd = std::atoi(fd_text);
    std::string answer;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        answer = std::string("E") + SDL_GetError();
    } else {
        std::string error;
        std::string name = probe_here(error);
        answer = name.empty() ? "E" + error : "R" + name;
        SDL_Quit();
    }
    ssize_t written = write(fd, answer.data(), answer.size());
    _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
}();

// Runs the copy and reads its answer; false when it could not be started. A copy that ends
// without an answer, or gives none in time, leaves `answer` empty and says why in `failure`.
bool probe_in_copy(std::string& answer, std::string& failure) {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the writing end goes to the copy, as the descriptor its variable names.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], pipe_fds[1] == 3 ? 4 : 3);
    int child_fd = pipe_fds[1] == 3 ? 4 : 3;
    const std::string assignment = std::string(ProbeVariable) + "=";
    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, assignment.c_str(), assignment.size()) != 0) variables.emplace_back(*e);
    }
    variables.push_back(assignment + std::to_string(child_fd));
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    char name[] = "tarnweald-opengl-probe";
    char* argv[] = {name, nullptr};
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    if (spawned != 0) {
        close(pipe_fds[0]);
        return false;
    }
    bool complete = false;
    Uint64 deadline = SDL_GetTicks64() + ProbeTimeLimitMs;
    for (;;) {
        Sint64 left = static_cast<Sint64>(deadline - SDL_GetTicks64());
        pollfd ready{pipe_fds[0], POLLIN, 0};
        if (left <= 0) break;
        int polled = poll(&ready, 1, static_cast<int>(left));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) break;
        char buffer[512];
        ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            complete = n == 0;
            break;
        }
        answer.append(buffer, static_cast<size_t>(n));
    }
    close(pipe_fds[0]);
    if (!complete) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!complete) {
        failure = "no answer within " + std::to_string(ProbeTimeLimitMs / 1000) + " s";
    } else if (WIFSIGNALED(status)) {
        failure = "asking for it ended the copy by signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0 || answer.empty()) {
        failure = "asking for it ended the copy with exit code " + std::to_string(WEXITSTATUS(status));
    } else {
        return true;
    }
    answer.clear();
    return true;
}

}  // namespace

namespace sdl {

std::string opengl_renderer(std::string& error) {
    std::string answer;
    if (!probe_in_copy(answer, error)) {
        log_format("OpenGL could not be asked in a copy of the program; asked here, and it stays loaded");
        return probe_here(error);
    }
    if (answer.empty()) return {};
    if (answer[0] == 'R') return answer.substr(1);
    error = answer.substr(1);
    return {};
}

}  // namespace sdl

namespace sdl::testing {

std::string opengl_renderer(std::string& error) { return sdl::opengl_renderer(error); }

}  // namespace sdl::testing
