#include "Run.h"

#include <iostream>

int main(int argc, char **argv)
{
    const tessaro::Language language = tessaro::languageForLocale(tessaro::localeFromEnvironment());
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = tessaro::runConverter(args, std::cout, language);
    std::cout.flush();
    return status;
}
