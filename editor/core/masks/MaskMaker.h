#pragma once

#include "core/masks/PixelRules.h"

#include <QImage>
#include <QString>

#include <vector>

namespace pixmora {

constexpr int MaxSmoothingDepth = 9;

// L[0..P] for smoothing depth P (clamped to 0..9): L[0] = 255, then the ring greys, outer first.
std::vector<int> smoothingLevels(int depth);

// The dark grey (0..64) that the transparency effect gives a shape pixel of this colour.
int effectGrey(int r, int g, int b);

// The grey of a Nokia outline pixel whose red channel is r, stretched over the outline levels
// found in the picture. Results beyond 0..255 are clamped; with no room to stretch (the divisor
// zero or negative) every outline pixel gets the lowest outline grey, 10.
int nokiaOutlineGrey(int r, int minLevel, int maxLevel);

// The caption under the smoothing slider for its position.
QString smoothingDepthText(int position);

// The mask commands, working on copies of the donor picture. One instance keeps the state the
// commands share between runs: the mark table and the outline levels of the last Nokia mask.
class MaskMaker
{
public:
    // A copy of the picture (same size and format) with its background, the colour at (0, 0),
    // turned white and every other pixel black, or its effect grey when transparencyEffect is on.
    // A null picture gives a null mask.
    QImage deriveMask(const QImage &donorPicture, bool transparencyEffect) const;

    // Softens the edges of the dark shape of the mask, in place, by depth rings of grey.
    void smoothEdges(QImage &mask, int depth);

    // The donor mask command: deriveMask followed by smoothEdges.
    QImage makeMask(const QImage &donorPicture, int smoothingDepth, bool transparencyEffect);

    // A Nokia-type mask: white background, black inside, the one-pixel outline in stretched greys.
    QImage makeNokiaMask(const QImage &donorPicture);

    int nokiaMaxLevel() const { return m_nokiaMaxLevel; }
    int nokiaMinLevel() const { return m_nokiaMinLevel; }
    const EdgeMarks &edgeMarks() const { return m_marks; }

private:
    EdgeMarks m_marks;
    int m_nokiaMaxLevel = 0;
    int m_nokiaMinLevel = 255;
};

} // namespace pixmora
