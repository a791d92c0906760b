#pragma once
// The bmconv program: pack, unpack, list and command files, with the SDK converter's console
// report and exit codes.
#include <ostream>
#include <string>
#include <vector>

namespace bmconv {

// Runs one command line (without the program name), writing the report to `out`; returns
// the exit code. With `detail`, a line there says what is wrong with a damaged .mbm file.
int run(const std::vector<std::string> &args, std::ostream &out, std::ostream *detail = nullptr);

} // namespace bmconv
