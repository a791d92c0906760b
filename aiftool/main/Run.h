#pragma once
// aiftool's command line: build an icon file from a resource source and a multi-bitmap file, or
// take one apart into those two. Results go to `out`, warnings and errors to `err`.
#include <ostream>
#include <string>
#include <vector>

namespace aiftool {

enum ExitStatus : int {
    kExitOk = 0,
    kExitUsage = 1,      // a wrong command line
    kExitUnreadable = 2, // an input file cannot be read
    kExitBadInput = 3,   // an input is wrong or damaged, or says what an icon file cannot hold
    kExitUnwritable = 4, // an output file cannot be written
};

int runAiftool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace aiftool
