#pragma once

#include "core/workspace/WorkspaceRules.h"

namespace pixmora {

struct WorkspaceContext;

// The size display of the selected bitmap and its change by the four step buttons: a press takes
// one step, holding repeats it (the caller's timer calls repeatStep()), the release writes the
// working file rescaled from the unscaled copy. Errors are shown and end the request.
class SizeStepper
{
public:
    explicit SizeStepper(WorkspaceContext &context);

    // Shows the selected row's size and takes it as the current one.
    void showSize();

    // False when nothing is selected: no step was taken and no repeat should run.
    bool press(int tag);
    // One more step of the held button; false when nothing is selected any more.
    bool repeatStep();
    // The button is let go: the row's line and working file take the new size.
    void release();

private:
    void takeStep();
    void applySizeChange();

    WorkspaceContext &m_context;
    int m_step = 0;
    int m_currentWidth = 0;
    int m_currentHeight = 0;
    bool m_held = false; // a press took its first step
};

} // namespace pixmora
