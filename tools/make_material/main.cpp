// make_material: writes every picture, sound and track the game loads into a Material folder,
// and, if asked, a contact sheet of all the pictures.
//
//   make_material <material-folder> [--sheet <file.png>]
//
// The same program writes the same bytes every time. A file whose bytes are already in place is
// left alone; others are written beside their place and renamed into it, so a reader (or a second
// build writing the same folder) never sees half a file.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tools/make_material/catalogue.h"
#include "tools/make_material/music.h"
#include "tools/make_material/png.h"
#include "tools/make_material/sheet.h"
#include "tools/make_material/sounds.h"

namespace fs = std::filesystem;

namespace {

bool same_bytes(const fs::path& path, const std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
}

bool put_file(const fs::path& path, const std::string& bytes) {
    if (same_bytes(path, bytes)) return true;
    fs::path temporary = path;
    temporary += ".part" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "make_material: cannot write %s\n", temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        std::fprintf(stderr, "make_material: cannot place %s: %s\n", path.c_str(), error.message().c_str());
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

// Runs the jobs on every core; each job writes only its own slot.
void run_all(const std::vector<std::function<void()>>& jobs) {
    std::atomic<size_t> next{0};
    unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            for (size_t i; (i = next++) < jobs.size();) jobs[i]();
        });
    for (std::thread& t : threads) t.join();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--sheet")) {
        std::fprintf(stderr, "usage: make_material <material-folder> [--sheet <file.png>]\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const fs::path root = argv[1];
    const auto& pictures = mm::picture_catalogue();
    const auto& sounds = mm::sound_catalogue();

    std::vector<mm::Image> images(pictures.size());
    std::vector<std::string> picture_bytes(pictures.size()), sound_bytes(sounds.size()), music_bytes(3);
    // The tracks take longest: each gets a thread of its own from the start, while the other
    // cores paint, synthesise and then lay out the sheet.
    std::vector<std::thread> music;
    for (int area = 1; area <= 3; ++area)
        music.emplace_back([&, area] { music_bytes[area - 1] = mm::mp3_bytes(mm::render_area_music(area)); });
    std::vector<std::function<void()>> jobs;
    for (size_t i = 0; i < pictures.size(); ++i)
        jobs.push_back([&, i] {
            images[i] = pictures[i].make();
            picture_bytes[i] = mm::bmp_bytes(images[i]);
        });
    for (size_t i = 0; i < sounds.size(); ++i) jobs.push_back([&, i] { sound_bytes[i] = mm::wav_bytes(sounds[i].make()); });
    run_all(jobs);
    std::string sheet;
    if (argc == 4) sheet = mm::png_bytes(mm::contact_sheet(pictures, images));
    for (std::thread& t : music) t.join();

    bool ok = true;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto& cut = pictures[i];
        const mm::Image& im = images[i];
        if (im.w != cut.width() || im.h != cut.height()) {
            std::fprintf(stderr, "make_material: %s is %dx%d, its cut needs %dx%d\n", cut.name.c_str(), im.w, im.h,
                         cut.width(), cut.height());
            ok = false;
        }
        if (!cut.keyed && std::count(im.px.begin(), im.px.end(), mm::Clear) > 0) {
            std::fprintf(stderr, "make_material: %s is drawn opaque but has see-through pixels\n", cut.name.c_str());
            ok = false;
        }
    }
    for (const std::string& mp3 : music_bytes)
        if (mp3.empty()) std::fprintf(stderr, "make_material: the MP3 encoder failed\n"), ok = false;
    if (!ok) return 1;

    for (const char* folder : {"Graphic", "SE", "CV", "BGM"}) {
        std::error_code error;
        fs::create_directories(root / folder, error);
        if (error) {
            std::fprintf(stderr, "make_material: cannot make %s: %s\n", (root / folder).c_str(), error.message().c_str());
            return 1;
        }
    }
    for (size_t i = 0; i < pictures.size(); ++i) ok &= put_file(root / "Graphic" / pictures[i].name, picture_bytes[i]);
    for (size_t i = 0; i < sounds.size(); ++i) ok &= put_file(root / sounds[i].path, sound_bytes[i]);
    for (int area = 1; area <= 3; ++area)
        ok &= put_file(root / "BGM" / ("Area0" + std::to_string(area) + ".mp3"), music_bytes[static_cast<size_t>(area - 1)]);
    if (argc == 4) ok &= put_file(argv[3], sheet);

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("make_material: %zu pictures, %zu sounds, 3 tracks in %.2f s\n", pictures.size(), sounds.size(), seconds);
    return ok ? 0 : 1;
}
