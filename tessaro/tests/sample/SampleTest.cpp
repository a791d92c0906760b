// The committed sample icon file is exactly what its generator writes, and a sound icon file.
#include "common/FileIo.h"
#include "convert/Convert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace tessaro;
namespace fs = std::filesystem;

TEST(TessaroSample, CommittedFileIsTheGeneratorsOutput)
{
    const fs::path fresh = fs::temp_directory_path() / ("tessaro-sample-" + std::to_string(::getpid()) + ".aif");
    const std::string command = std::string("'") + TESSARO_MAKE_SAMPLE + "' '" + fresh.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto generated = readWholeFile(fresh);
    fs::remove(fresh);
    const auto committed = readWholeFile(TESSARO_SAMPLE);
    ASSERT_TRUE(generated && committed);
    EXPECT_EQ(*generated, *committed) << "run tessaro_make_sample samples/sample.aif";

    const auto layout = readIconFile(*committed);
    ASSERT_TRUE(layout.ok()) << describe(layout.error(), Language::English);
    EXPECT_EQ(layout.value().captionCount(), 1u);
    ASSERT_EQ(layout.value().icons.size(), 2u);
    EXPECT_EQ(layout.value().icons[0].picture.bitsPerPixel, 24u);
    EXPECT_EQ(layout.value().icons[0].mask.bitsPerPixel, 8u);
    const auto extracted = extractIcons(*committed);
    ASSERT_TRUE(extracted.ok());
    EXPECT_EQ(readMultiBitmap(extracted.value()).value().records.size(), 4u);
}
