#include "core/masks/MaskMaker.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace pixmora {

namespace {

constexpr int White = 255;
constexpr int Black = 0;
// A pixel takes part in the smoothing only when every channel is below this.
constexpr int DarkLimit = 110;

// v / 4 to the nearest integer, a half going to the even neighbour.
int quarterRoundedToEven(int v)
{
    const int whole = v / 4;
    const int rest = v % 4;
    if (rest < 2)
        return whole;
    if (rest > 2)
        return whole + 1;
    return whole % 2 == 0 ? whole : whole + 1;
}

bool isDark(const MaskColour &c)
{
    return c.r < DarkLimit && c.g < DarkLimit && c.b < DarkLimit;
}

struct Offset
{
    int dx;
    int dy;
};

// The smoothing looks above, left, below, right; the Nokia outline right, below, left, above.
constexpr std::array<Offset, 4> SmoothingNeighbours{{{0, -1}, {-1, 0}, {0, 1}, {1, 0}}};
constexpr std::array<Offset, 4> OutlineNeighbours{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};

} // namespace

std::vector<int> smoothingLevels(int depth)
{
    const int p = std::clamp(depth, 0, MaxSmoothingDepth);
    // The ring step is 30 up to depth 4 and 20 from depth 5 on: 10 * (3 - nearest(P / 9)).
    const int step = 10 * (3 - (2 * p >= 9 ? 1 : 0));
    std::vector<int> levels{White};
    for (int k = 1; k <= p; ++k)
        levels.push_back(215 - step * k);
    return levels;
}

int effectGrey(int r, int g, int b)
{
    return (quarterRoundedToEven(r) + quarterRoundedToEven(g) + quarterRoundedToEven(b)) / 3;
}

int nokiaOutlineGrey(int r, int minLevel, int maxLevel)
{
    const int divisor = maxLevel - minLevel - 10;
    if (divisor <= 0)
        return 10;
    const double stretched = std::trunc((r - minLevel) * (255.0 / divisor)) + 10.0;
    return static_cast<int>(std::clamp(stretched, 0.0, 255.0));
}

QString smoothingDepthText(int position)
{
    if (position > 0)
        return QCoreApplication::translate("MaskMaker", " Сглаживаемых краев = %1").arg(position);
    return QCoreApplication::translate("MaskMaker", "Не сглаживать края маски");
}

QImage MaskMaker::deriveMask(const QImage &donorPicture, bool transparencyEffect) const
{
    if (donorPicture.isNull())
        return {};
    QImage mask = donorPicture.copy();
    PixelCanvas canvas(mask);
    const MaskColour background = canvas.read(0, 0);
    forEachInScanSquare(canvas.scanLimit(), [&](int x, int y) {
        if (!canvas.contains(x, y))
            return; // reads outside give the outside value and writes there are dropped
        const MaskColour c = canvas.read(x, y);
        if (c.sameChannels(background))
            canvas.writeGrey(x, y, White);
        else
            canvas.writeGrey(x, y, transparencyEffect ? effectGrey(c.r, c.g, c.b) : Black);
    });
    return mask;
}

void MaskMaker::smoothEdges(QImage &mask, int depth)
{
    if (mask.isNull())
        return;
    PixelCanvas canvas(mask);
    const int limit = canvas.scanLimit();
    m_marks.fit(limit);
    const std::vector<int> levels = smoothingLevels(depth);
    const int rings = static_cast<int>(levels.size()) - 1;
    // The step that changed each pixel. A pixel carries L[k] after step k, so in true colour it
    // cannot pass for L[k - 1] in the same pass; a palette may store L[k] as the colour of
    // L[k - 1] (one-bit pictures store 185 as white), and without this check that ring would
    // spread through the whole shape within one pass.
    const std::size_t width = static_cast<std::size_t>(canvas.width());
    std::vector<std::uint8_t> changedInStep(width * static_cast<std::size_t>(canvas.height()), 0);
    const auto cell = [width](int x, int y) {
        return static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x);
    };
    const auto stepOf = [&](int x, int y) { return canvas.contains(x, y) ? changedInStep[cell(x, y)] : 0; };
    for (int k = 1; k <= rings; ++k) {
        forEachInScanSquare(limit, [&](int x, int y) {
            if (!isDark(canvas.read(x, y)))
                return;
            for (const Offset &n : SmoothingNeighbours) {
                const int nx = x + n.dx;
                const int ny = y + n.dy;
                if (!canvas.read(nx, ny).isGrey(levels[k - 1]) || stepOf(nx, ny) == k)
                    continue;
                // Dark rings (depth 6 on) touch their own level; the mark stops a second change.
                if (m_marks.at(x, y) != EdgeMarks::Marked) {
                    canvas.writeGrey(x, y, levels[k]);
                    m_marks.set(x, y, EdgeMarks::Marked);
                    changedInStep[cell(x, y)] = static_cast<std::uint8_t>(k);
                }
                break;
            }
        });
    }
    m_marks.clear();
}

QImage MaskMaker::makeMask(const QImage &donorPicture, int smoothingDepth, bool transparencyEffect)
{
    QImage mask = deriveMask(donorPicture, transparencyEffect);
    smoothEdges(mask, smoothingDepth);
    return mask;
}

QImage MaskMaker::makeNokiaMask(const QImage &donorPicture)
{
    m_nokiaMaxLevel = 0;
    m_nokiaMinLevel = 255;
    if (donorPicture.isNull())
        return {};
    QImage mask = donorPicture.copy();
    PixelCanvas canvas(mask);
    const MaskColour background = canvas.read(0, 0);
    const int limit = canvas.scanLimit();
    m_marks.fit(limit);

    // Black outline pixels and the outside do not lower the minimum.
    const auto noteLevel = [this](int level) {
        if (level > 0) {
            m_nokiaMaxLevel = std::max(m_nokiaMaxLevel, level);
            m_nokiaMinLevel = std::min(m_nokiaMinLevel, level);
        }
    };

    // Find the outline: shape pixels beside the background, and those in the first row or column.
    // Each is marked and set to the grey of its own brightness.
    forEachInScanSquare(limit, [&](int x, int y) {
        const MaskColour here = canvas.read(x, y);
        if (here.sameChannels(background)) {
            for (const Offset &n : OutlineNeighbours) {
                const int nx = x + n.dx;
                const int ny = y + n.dy;
                const MaskColour neighbour = canvas.read(nx, ny);
                if (neighbour.sameWhole(background))
                    continue;
                m_marks.set(nx, ny, EdgeMarks::Marked);
                const int level = neighbour.level();
                canvas.writeGrey(nx, ny, level);
                noteLevel(level);
            }
        } else if (x == 0 || y == 0) {
            m_marks.set(x, y, EdgeMarks::Marked);
            const int level = here.level();
            canvas.writeGrey(x, y, level);
            noteLevel(level);
        }
    });

    // Background to white, inside to black, outline stretched over the levels found.
    forEachInScanSquare(limit, [&](int x, int y) {
        const MaskColour here = canvas.read(x, y);
        if (here.sameChannels(background)) {
            canvas.writeGrey(x, y, White);
        } else if (m_marks.at(x, y) == EdgeMarks::Unmarked) {
            canvas.writeGrey(x, y, Black);
        } else if (m_marks.at(x, y) == EdgeMarks::Marked) {
            m_marks.set(x, y, EdgeMarks::Processed);
            canvas.writeGrey(x, y, nokiaOutlineGrey(here.r, m_nokiaMinLevel, m_nokiaMaxLevel));
        }
    });

    m_marks.clear();
    return mask;
}

} // namespace pixmora
