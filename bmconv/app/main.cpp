#include "Tool.h"

#include "Errors.h"

#include <cstdlib>
#include <iostream>
#include <string_view>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char **argv)
{
#if defined(__GLIBC__)
    // Pictures come and go one after another at the same few sizes: keep the memory one frees
    // for the next, rather than handing it back and taking page faults to get it again.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    // BMCONV_DETAIL=1 adds a line on standard error saying what is wrong with a damaged file.
    const char *detail = std::getenv("BMCONV_DETAIL");
    const bool explain = detail && *detail && std::string_view(detail) != "0";
    try {
        return bmconv::run(args, std::cout, explain ? &std::cerr : nullptr);
    } catch (const std::bad_alloc &) {
        // A bitmap too large to hold: nothing has been renamed into place yet.
        std::cout << bmconv::message(bmconv::Error::OutOfMemory) << "\n";
        return bmconv::exitCode(bmconv::Error::OutOfMemory);
    }
}
