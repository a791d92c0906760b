#pragma once

#include <QObject>
#include <QString>

namespace pixmora {

struct WorkspaceContext;

// Writes the selected vector icon of a scalable icon file as the SVG text it was decoded to, so
// that any SVG program opens it. Progress goes to the panel, a refusal to the error box.
class SvgExport : public QObject
{
    Q_OBJECT
public:
    explicit SvgExport(WorkspaceContext &context)
        : m_context(context)
    { }

    static QString svgFilter() { return QStringLiteral("SVG (*.svg)|*.svg"); }

public slots:
    void exportSelected();

private:
    WorkspaceContext &m_context;
};

} // namespace pixmora
