#pragma once

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace pixmora::test {

// A picture whose every pixel is distinct, so a wrong source pixel shows.
QImage numberedPicture(int width, int height);

// A grey mask with every grey from black to white somewhere on it.
QImage rampMask(int width, int height);

// Every pixel of two pictures as #AARRGGBB, compared in the given format; a diff names the
// first differing pixel.
::testing::AssertionResult samePixels(const QImage &expected, const QImage &actual);

} // namespace pixmora::test
