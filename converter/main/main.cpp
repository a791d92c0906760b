#include "Run.h"

#include <iostream>

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = tessaro::runConverter(args, std::cout);
    std::cout.flush();
    return status;
}
