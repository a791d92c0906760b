#include "core/document/IconDocument.h"

#include "core/pipeline/FileOps.h"
#include "core/pipeline/ListingParser.h"
#include "core/scalable/ScalableIcons.h"

namespace pixmora {

IconDocument::IconDocument(const ProgramFolder &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_drawnSize(DefaultDrawnSize)
{ }

bool IconDocument::isReadOnly(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::IconFile:
    case DocumentKind::ResourceIconFile:
    case DocumentKind::MultiBitmap:
    case DocumentKind::RomImage: // saved as a file store
        return false;
    case DocumentKind::ScalableIcons: // editing and saving .mif files is not there yet
    case DocumentKind::None:
        break;
    }
    return true;
}

bool isIconFileKind(DocumentKind kind)
{
    return kind == DocumentKind::IconFile || kind == DocumentKind::ResourceIconFile;
}

QString IconDocument::name() const
{
    return m_path.isEmpty() ? m_unsavedName : nameWithoutFolder(m_path);
}

void IconDocument::beginOpen(const QString &path, DocumentKind kind)
{
    m_kind = DocumentKind::None;
    m_path.clear();
    m_unsavedName.clear();
    setProperties({});
    if (isIconFileKind(kind))
        m_identityPath.clear();
    m_openingPath = path;
    m_openingKind = kind;
    m_scalableIcons.reset();
    setModified(false);
    replaceLines({});
    setPicture(PictureSlot::Picture, QImage());
    setPicture(PictureSlot::Mask, QImage());
    emit fileChanged();
}

void IconDocument::finishOpen(const QStringList &lines)
{
    m_kind = m_openingKind;
    m_path = m_openingPath;
    if (isIconFileKind(m_kind))
        m_identityPath = m_path;
    setModified(false);
    replaceLines(lines);
    emit fileChanged();
}

void IconDocument::finishOpenUnsaved(const QStringList &lines, const QString &proposedName)
{
    finishOpen(lines);
    m_path.clear();
    m_unsavedName = proposedName;
    m_identityPath = proposedName;
    setModified(true);
    emit fileChanged();
}

void IconDocument::setProperties(const IconFileProperties &properties)
{
    m_properties = properties;
    emit propertiesChanged();
}

void IconDocument::markPropertiesChanged()
{
    setModified(true);
    emit propertiesChanged();
}

void IconDocument::finishOpen(std::shared_ptr<const ScalableIcons> icons)
{
    m_scalableIcons = std::move(icons);
    m_table.setRows(m_scalableIcons->rows());
    finishOpen(m_scalableIcons->lines());
}

void IconDocument::setDrawnSize(QSize size)
{
    if (size == m_drawnSize)
        return;
    m_drawnSize = size;
    emit drawnSizeChanged(size);
}

void IconDocument::failOpen()
{
    m_scalableIcons.reset();
    m_kind = DocumentKind::None;
    m_path.clear();
    emit fileChanged();
}

void IconDocument::markSaved(const QString &path, DocumentKind kind)
{
    m_path = path;
    m_unsavedName.clear();
    m_kind = kind;
    // A multi-bitmap file holds no properties.
    if (!isIconFileKind(kind))
        setProperties({});
    setModified(false);
    emit fileChanged();
}

void IconDocument::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void IconDocument::replaceLines(const QStringList &lines)
{
    m_lineCount = static_cast<int>(lines.size());
    m_selectedLine = -1;
    emit linesReplaced(lines);
    clearSelectionDisplay();
}

void IconDocument::clearSelectionDisplay()
{
    m_shownDepth = 0;
    emit depthCleared();
    emit depthCaptionShown(QString());
    emit sizeCleared();
}

void IconDocument::selectLine(int line)
{
    m_selectedLine = line;
    emit lineSelected(line);
}

void IconDocument::markRowChanged(int row)
{
    if (!m_table.isValidRow(row) || isOpenReadOnly())
        return;
    m_table.markChanged(row);
    setModified(true);
}

void IconDocument::refreshLine(int row)
{
    if (m_table.isValidRow(row))
        emit lineChanged(row, listLine(m_table.row(row), row));
}

void IconDocument::setPicture(PictureSlot slot, const QImage &image)
{
    m_pictures.at(slot) = image;
    if (slot == PictureSlot::DonorPicture)
        m_pictures.donorAlpha = QImage();
    emit pictureChanged(slot, image);
}

void IconDocument::showDepth(Depth depth)
{
    m_shownDepth = static_cast<int>(depth);
    emit depthShown(depth);
}

void IconDocument::showDepthCaption(const QString &caption)
{
    emit depthCaptionShown(caption);
}

void IconDocument::showSize(int width, int height)
{
    emit sizeShown(width, height);
}

} // namespace pixmora
