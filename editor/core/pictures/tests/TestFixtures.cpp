#include "TestFixtures.h"

#include <QCoreApplication>

#include <memory>

namespace pixmora::test {

namespace {

// Image format plugins (GIF, JPEG) are found through the application's library paths.
class CoreTestApplication : public ::testing::Environment
{
public:
    void SetUp() override { m_app = std::make_unique<QCoreApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "pictures_test";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};

[[maybe_unused]] const ::testing::Environment *const application =
    ::testing::AddGlobalTestEnvironment(new CoreTestApplication);

} // namespace

QImage numberedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + y * width) % 256));
    return image;
}

QImage rampMask(int width, int height)
{
    QImage mask(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask.scanLine(y)[x] = static_cast<uchar>((x + y * width) * 255 / std::max(1, width * height - 1));
    return mask;
}

::testing::AssertionResult samePixels(const QImage &expected, const QImage &actual)
{
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << ", expected "
                                             << expected.width() << "x" << expected.height();
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y);
            const QRgb a = actual.pixel(x, y);
            if (e != a)
                return ::testing::AssertionFailure()
                    << "pixel (" << x << ", " << y << ") is " << std::hex << a << ", expected " << e;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace pixmora::test
