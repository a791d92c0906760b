#include "Tool.h"

#include "Errors.h"

#include <iostream>
#include <new>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return bmconv::run(args, std::cout);
    } catch (const std::bad_alloc&) {
        // A bitmap too large to hold: nothing has been renamed into place yet.
        std::cout << mbm::message(mbm::Error::OutOfMemory) << "\n";
        return mbm::exitCode(mbm::Error::OutOfMemory);
    }
}
