#pragma once

// Pictures written as small grids of characters, one character per pixel, and a legend that
// names the colour of each character. Results are turned back into grids, so a failing
// comparison prints both pictures.

#include <QImage>

#include <map>
#include <string>
#include <vector>

namespace pixmora::test {

using Legend = std::map<char, QRgb>;
using Grid = std::vector<std::string>;

inline QRgb grey(int level)
{
    return qRgb(level, level, level);
}

inline QImage pictureFromGrid(const Grid &rows, const Legend &legend)
{
    const int height = static_cast<int>(rows.size());
    const int width = height ? static_cast<int>(rows.front().size()) : 0;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const std::string &row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, legend.at(row[static_cast<std::size_t>(x)]));
    }
    return image;
}

// Each pixel as the legend character of its colour (alpha ignored), '?' for a colour not in it.
inline std::string gridOf(const QImage &image, const Legend &legend)
{
    std::string text;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixelColor(x, y).rgb() & 0x00ffffffu;
            char found = '?';
            for (const auto &[symbol, value] : legend) {
                if ((value & 0x00ffffffu) == colour) {
                    found = symbol;
                    break;
                }
            }
            text += found;
        }
        text += '\n';
    }
    return text;
}

inline std::string joined(const Grid &rows)
{
    std::string text;
    for (const std::string &row : rows)
        text += row + '\n';
    return text;
}

inline QImage transposed(const QImage &image)
{
    QImage result(image.height(), image.width(), image.format());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            result.setPixel(y, x, image.pixel(x, y));
    }
    return result;
}

} // namespace pixmora::test
