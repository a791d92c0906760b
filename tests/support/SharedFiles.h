// Where the shared corpus and the recorded reference cases are, for every test that reads them.
// CTest hands each test PIXMORA_SHARED_DIR; a test binary run by hand falls back on the folder the
// build was configured with. A clone without that folder builds and tests everything else: a test
// that needs it is skipped and says why, instead of failing for a reason unrelated to what it tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace pixmora::testsupport {

inline std::string sharedDir()
{
    const char *fromTest = std::getenv("PIXMORA_SHARED_DIR");
    return fromTest && *fromTest ? std::string(fromTest) : std::string(PIXMORA_BUILD_SHARED_DIR);
}

// The manifest marks the corpus as a whole: a folder holding only some of it is no corpus.
inline bool corpusFound()
{
    return std::filesystem::is_regular_file(std::filesystem::path(sharedDir()) / "corpus" / "MANIFEST.tsv");
}

inline bool referenceCasesFound()
{
    const std::filesystem::path shared(sharedDir());
    return std::filesystem::is_directory(shared / "reference")
        && std::filesystem::is_directory(shared / "reference-rules");
}

inline std::string notFound(const char *what)
{
    return std::string("skipped: ") + what + " not found in " + sharedDir()
        + " (configure with PIXMORA_SHARED_DIR naming the folder that holds corpus/ and reference/)";
}

} // namespace pixmora::testsupport

// In a test body or SetUp: ends the test as skipped when the shared files are missing.
#define PIXMORA_SKIP_WITHOUT_CORPUS()                                                                                  \
    do {                                                                                                               \
        if (!::pixmora::testsupport::corpusFound())                                                                    \
            GTEST_SKIP() << ::pixmora::testsupport::notFound("corpus");                                                \
    } while (false)

#define PIXMORA_SKIP_WITHOUT_REFERENCE_CASES()                                                                         \
    do {                                                                                                               \
        if (!::pixmora::testsupport::referenceCasesFound())                                                            \
            GTEST_SKIP() << ::pixmora::testsupport::notFound("reference cases");                                       \
    } while (false)
