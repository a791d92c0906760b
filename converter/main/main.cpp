#include "Run.h"

#include <cstdlib>
#include <iostream>

namespace {

std::string_view environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

} // namespace

int main(int argc, char **argv)
{
    const tessaro::Language language =
        tessaro::languageForLocale({environment("LC_ALL"), environment("LC_MESSAGES"), environment("LANG")});
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = tessaro::runConverter(args, std::cout, language);
    std::cout.flush();
    return status;
}
