#pragma once

#include "core/workspace/WorkspaceRules.h"
#include "core/workspace/WorkspaceView.h"

#include <QImage>

namespace pixmora {

class SizeStepper;
struct WorkspaceContext;

// The selected bitmap and its depth: showing the selected pair, storing the depth chosen for a
// row, and the automatic moves between a picture row and its mask row. Errors are shown and end
// the request.
class Selection
{
public:
    Selection(WorkspaceContext &context, SizeStepper &size);

    // A list line was chosen by the user.
    void choose(int line);
    // A depth button was clicked by the user.
    void chooseDepth(Depth depth);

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
    // A new list: nothing is selected.
    void reset();

    int depthButtonNumber() const { return m_depthButtonNumber; }
    bool maskHasHalftones() const { return m_maskHasHalftones; }
    int checkedDepth() const { return m_checkedDepth; }

private:
    void check(Depth depth);
    bool showWorkingFile(PictureSlot slot, int row);
    void storeCheckedDepth();

    WorkspaceContext &m_context;
    SizeStepper &m_size;
    int m_depthButtonNumber = 0; // the depth last stored or shown; 0 = none yet
    int m_checkedDepth = 0;      // the button the window shows checked; 0 = none
    bool m_maskHasHalftones = false;
};

} // namespace pixmora
