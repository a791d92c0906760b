#pragma once
// The converter's command line and run sequence; the lines go to `out`, the exit status is returned.
#include "../common/Language.h"

#include <ostream>
#include <string>
#include <vector>

namespace tessaro {

enum ExitStatus : int {
    kExitOk = 0,
    kExitUsage = 1,      // a required option is missing, or -l / -o is given alone
    kExitUnreadable = 2, // an input file cannot be read
    kExitBadInput = 3,   // an input file is malformed or of an unsupported kind
    kExitUnwritable = 4, // an output file cannot be written
};

// `language` is that of the console lines; main picks it from the locale.
int runConverter(const std::vector<std::string> &args, std::ostream &out, Language language);

} // namespace tessaro
