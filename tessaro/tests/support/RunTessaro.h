#pragma once
// Runs the built programs in a folder, as the editor does, and collects what they print.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaro::testing {

struct Outcome
{
    std::string output;
    int status = -1;
};

// The locale variables of a run, as NAME=value; the program picks its language from them.
inline const std::vector<std::string> kRussianLocale = {"LC_ALL=ru_RU.UTF-8"};

// Runs a program of the build in `folder` with none of the locale variables but `locale`, so
// that the test's own locale has no say; with `withErrors` its standard error is collected too.
inline Outcome runProgram(const std::filesystem::path &folder, const std::string &program,
                          const std::vector<std::string> &args, const std::vector<std::string> &locale,
                          bool withErrors = false)
{
    const char *bin = std::getenv("PIXMORA_BIN_DIR");
    std::string command = "cd '" + folder.string() + "' && exec env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE";
    for (const auto &variable : locale)
        command += " '" + variable + "'";
    command += " '" + (std::filesystem::path(bin ? bin : ".") / program).string() + "'";
    for (const auto &arg : args)
        command += " '" + arg + "'";
    if (withErrors)
        command += " 2>&1";
    Outcome outcome;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return outcome;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        outcome.output.append(buffer, got);
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

inline Outcome runTessaro(const std::filesystem::path &folder, const std::vector<std::string> &args,
                          const std::vector<std::string> &locale = kRussianLocale)
{
    return runProgram(folder, "Tessaro", args, locale);
}

} // namespace tessaro::testing
