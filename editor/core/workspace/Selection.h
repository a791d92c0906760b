#pragma once

#include "core/workspace/WorkspaceRules.h"
#include "core/document/Pictures.h"

#include <QImage>
#include <QObject>

namespace pixmora {

class SizeStepper;
struct WorkspaceContext;

// The selected bitmap and its depth: showing the selected pair, storing the depth chosen for a
// row, and the automatic moves between a picture row and its mask row. Errors are reported and
// end the request. A new list forgets the selection's depth.
class Selection : public QObject
{
    Q_OBJECT
public:
    Selection(WorkspaceContext &context, SizeStepper &size);

public slots:
    // A list line was chosen by the user.
    void choose(int line);
    // A depth button was clicked by the user.
    void chooseDepth(pixmora::Depth depth);

public:

    // Shows the selected pair, its depth and its size.
    void showSelection();

    // The donor mask needs more than one bit: the next move to the mask row picks 4 bits.
    void checkMaskHalftones(const QImage &donorMask);
    // Moves the selection to the mask row of its pair and gives that row the mask depth; false
    // when the pair has no mask row.
    bool switchToMaskRow();
    void switchToPictureRow();
    // Moves the selection without showing it (the list line follows).
    void selectQuietly(int line);

    // Activation forgets the halftones found before.
    void forgetHalftones() { m_maskHasHalftones = false; }

    int depthButtonNumber() const { return m_depthButtonNumber; }
    bool maskHasHalftones() const { return m_maskHasHalftones; }
    int checkedDepth() const;

private:
    void check(Depth depth);
    bool showWorkingFile(PictureSlot slot, int row);
    void showIcon(int icon);
    void storeCheckedDepth();

    WorkspaceContext &m_context;
    SizeStepper &m_size;
    int m_depthButtonNumber = 0; // the depth last stored or shown in this list; 0 = none yet
    bool m_maskHasHalftones = false;
};

} // namespace pixmora
