#pragma once

#include "core/workspace/WorkspaceRules.h"

#include <QObject>

namespace pixmora {

struct WorkspaceContext;

// The size display of the selected bitmap and its change by the four step buttons: a press takes
// one step, holding repeats it (the button's auto-repeat calls repeatStep()), the release writes
// the working file rescaled from the unscaled copy. For a vector icon the box holds the size it is
// drawn at, and the release draws it anew. Errors are reported and end the request.
class SizeStepper : public QObject
{
    Q_OBJECT
public:
    explicit SizeStepper(WorkspaceContext &context);

    // Shows the selected row's size and takes it as the current one.
    void showSize();

public slots:
    // False when nothing is selected: no step was taken and no repeat should run.
    bool press(int tag);
    // One more step of the held button; false when nothing is selected any more.
    bool repeatStep();
    // The button is let go: the row's line and working file take the new size.
    void release();

public:
    // A press took its first step and the button is not let go yet.
    bool isHeld() const { return m_held; }

private:
    // The selected row is a vector icon's: the steps change the size it is drawn at.
    bool stepsDrawnSize() const;
    void takeStep();
    void showStepped();
    void applySizeChange();

    WorkspaceContext &m_context;
    int m_step = 0;
    int m_currentWidth = 0;
    int m_currentHeight = 0;
    bool m_held = false; // a press took its first step
};

} // namespace pixmora
