// The whole bmconv process on two workloads of 100 pictures of 176 x 208, half packed at /c12 and
// half at /c24 through a command file, then unpacked to 100 BMPs (replacing those of the run
// before, and into new files): icon-like pictures (gradients, flat shapes), and noisy ones
// (gradients with per-pixel variation between flat blocks: short runs, the hardest case for the
// run-length encoders). And the start-up cost alone, listing a one-bitmap file. Prints the median and the fastest run
// in milliseconds, and the median processor time (user + system), which a busy machine does not inflate. Usage:
// bench_bmconv_process [BMCONV] [RUNS] [FOLDER]; BMCONV defaults to the one built beside this program; a FOLDER given
// is kept afterwards, with each workload's files, for measuring one run by hand.
#include "BmpWriter.h"
#include "Pixels.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace fs = std::filesystem;

namespace {

constexpr int kIcons = 100;
constexpr int kWidth = 176;
constexpr int kHeight = 208;

std::uint32_t mix(std::uint32_t a, std::uint32_t b, int t, int range)
{
    auto channel = [&](int shift) {
        const int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
        return std::uint32_t(ca + (cb - ca) * t / range) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

bmconv::Picture blankPicture()
{
    bmconv::Picture p;
    p.width = kWidth;
    p.height = kHeight;
    p.rgb.resize(std::size_t(kWidth) * kHeight);
    return p;
}

// An icon-like picture: a two-colour gradient, a few flat discs and boxes, a frame.
bmconv::Picture icon(unsigned seed)
{
    std::mt19937 random(seed);
    auto colour = [&] { return std::uint32_t(random() & 0xFFFFFF); };
    bmconv::Picture p = blankPicture();
    const std::uint32_t top = colour(), bottom = colour();
    const bool vertical = random() % 2 == 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            p.rgb[std::size_t(y * kWidth + x)] = vertical ? mix(top, bottom, y, kHeight) : mix(top, bottom, x, kWidth);
    const int shapes = 2 + int(random() % 4);
    for (int s = 0; s < shapes; ++s) {
        const std::uint32_t fill = colour();
        const int cx = int(random() % kWidth), cy = int(random() % kHeight), r = 10 + int(random() % 50);
        const bool disc = random() % 2 == 0;
        for (int y = std::max(0, cy - r); y < std::min(kHeight, cy + r); ++y)
            for (int x = std::max(0, cx - r); x < std::min(kWidth, cx + r); ++x)
                if (!disc || (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r)
                    p.rgb[std::size_t(y * kWidth + x)] = fill;
    }
    const std::uint32_t frame = colour();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (x < 2 || y < 2 || x >= kWidth - 2 || y >= kHeight - 2)
                p.rgb[std::size_t(y * kWidth + x)] = frame;
    return p;
}

// A noisy picture: a gradient in which every pixel varies a little, with a few flat blocks.
bmconv::Picture noisy(unsigned seed)
{
    std::mt19937 random(seed);
    auto colour = [&] { return std::uint32_t(random() & 0xFFFFFF); };
    bmconv::Picture p = blankPicture();
    const std::uint32_t top = colour(), bottom = colour();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            p.rgb[std::size_t(y * kWidth + x)] = mix(top, bottom, x + y, kWidth + kHeight) ^ (random() & 0x070707);
    const int blocks = 3 + int(random() % 4);
    for (int b = 0; b < blocks; ++b) {
        const std::uint32_t fill = colour();
        const int x0 = int(random() % kWidth), y0 = int(random() % kHeight);
        const int w = 8 + int(random() % 40), h = 8 + int(random() % 40);
        for (int y = y0; y < std::min(kHeight, y0 + h); ++y)
            for (int x = x0; x < std::min(kWidth, x0 + w); ++x)
                p.rgb[std::size_t(y * kWidth + x)] = fill;
    }
    return p;
}

void writeFile(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

void writeFile(const fs::path &path, const bmconv::Bytes &bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

struct Timing
{
    double wallMs;
    double cpuMs; // user and system time of the process: what the run costs, however busy the machine
};

double cpuMsOfChildren()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs the program in `folder` with its output thrown away; how long it took.
Timing run(const std::string &program, const std::vector<std::string> &args, const fs::path &folder)
{
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    const double cpuBefore = cpuMsOfChildren();
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    const auto stop = std::chrono::steady_clock::now();
    fs::current_path(before);
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", program.c_str(), status);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(stop - start).count(), cpuMsOfChildren() - cpuBefore};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(const char *what, const std::vector<Timing> &timings)
{
    std::vector<double> wall, cpu;
    for (const Timing &t : timings) {
        wall.push_back(t.wallMs);
        cpu.push_back(t.cpuMs);
    }
    std::printf("%-34s median %7.2f ms   fastest %7.2f ms   cpu median %7.2f ms   (%zu runs)\n", what, median(wall),
                *std::min_element(wall.begin(), wall.end()), median(cpu), timings.size());
}

} // namespace

int main(int argc, char **argv)
{
    // Options meant for the other benchmarks (scripts/bench.sh passes them to all) are ignored.
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-')
            positional.push_back(argv[i]);
    const std::string program = positional.size() > 0 ? fs::absolute(positional[0]).string()
                                                      : (fs::absolute(argv[0]).parent_path() / "bmconv").string();
    const int runs = positional.size() > 1 ? std::max(1, std::atoi(positional[1].c_str())) : 15;
    const bool keep = positional.size() > 2;
    const fs::path folder =
        keep ? fs::absolute(positional[2]) : fs::temp_directory_path() / ("bmconv-bench-" + std::to_string(::getpid()));
    std::printf("%s\n", program.c_str());
    struct Workload
    {
        const char *name;
        bmconv::Picture (*picture)(unsigned);
    };
    for (const Workload &workload : {Workload{"icons", icon}, Workload{"noisy", noisy}}) {
        const fs::path dir = folder / workload.name;
        fs::create_directories(dir);
        std::string commands = "icons.mbm\n";
        std::vector<std::string> unpackArgs{"-u", "icons.mbm"};
        for (int i = 0; i < kIcons; ++i) {
            const std::string name = "icon" + std::to_string(i) + ".bmp";
            writeFile(dir / name, bmconv::writeBmp24(workload.picture(unsigned(i))));
            commands += (i % 2 == 0 ? "/c12" : "/c24") + name + "\n";
            unpackArgs.push_back("back" + std::to_string(i) + ".bmp");
        }
        writeFile(dir / "pack.txt", commands);
        run(program, {"small.mbm", "/c24icon0.bmp"}, dir);

        std::vector<Timing> pack, unpack, unpackFresh, list;
        run(program, {"pack.txt"}, dir); // warms the page cache
        for (int r = 0; r < runs; ++r) {
            pack.push_back(run(program, {"pack.txt"}, dir));
            unpack.push_back(run(program, unpackArgs, dir));
            for (int i = 0; i < kIcons; ++i)
                fs::remove(dir / ("back" + std::to_string(i) + ".bmp"));
            unpackFresh.push_back(run(program, unpackArgs, dir));
            list.push_back(run(program, {"-v", "small.mbm"}, dir));
        }
        const std::string prefix = std::string(workload.name) + ": ";
        report((prefix + "pack 100 (/c12 + /c24)").c_str(), pack);
        report((prefix + "unpack over the last BMPs").c_str(), unpack);
        report((prefix + "unpack to 100 new BMPs").c_str(), unpackFresh);
        report((prefix + "start-up: -v of one bitmap").c_str(), list);
    }
    std::error_code ec;
    if (!keep)
        fs::remove_all(folder, ec);
    return 0;
}
