#pragma once

#include "core/common/BitmapTable.h"
#include "core/common/ProgramFolder.h"
#include "core/document/Pictures.h"
#include "core/iconfile/IconFileProperties.h"
#include "core/workspace/WorkspaceRules.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace pixmora {

class ScalableIcons;

// What is open. New kinds join at the end; a read-only kind is shown and exported, never saved
// over (see IconDocument::isReadOnly).
enum class DocumentKind { None, IconFile, ResourceIconFile, MultiBitmap, RomImage, ScalableIcons };
// An icon file of either form: it has an identity and captions of its own.
bool isIconFileKind(DocumentKind kind);

// The open file as the editor knows it, without a widget: its kind and the user's path, the icon
// file whose identity (UIDs, captions) an icon save takes, the typed rows with their changed
// marks, the pictures shown and the selected list line. Every command acts on it; every change
// is told by a signal, and the window shows what the signals say.
class IconDocument : public QObject
{
    Q_OBJECT
public:
    explicit IconDocument(const ProgramFolder &folder, QObject *parent = nullptr);

    DocumentKind kind() const { return m_kind; }
    bool isOpen() const { return m_kind != DocumentKind::None; }
    static bool isReadOnly(DocumentKind kind);
    // A file is open that may be shown and exported but not changed.
    bool isOpenReadOnly() const { return isOpen() && isReadOnly(m_kind); }
    // The user's file, as opened or last saved; empty while nothing is open, and for an icon file
    // the editor made that was never saved.
    const QString &path() const { return m_path; }
    // The file's name as the user knows it: the path's last part, or the name proposed for a made
    // file.
    QString name() const;
    bool isUnsavedNewFile() const { return isOpen() && m_path.isEmpty(); }
    // The icon file a save as icon file takes its identity and captions from: the last icon file
    // opened (its working copy stays while multi-bitmap files are opened); empty when none was.
    const QString &identityPath() const { return m_identityPath; }
    bool hasIdentity() const { return !m_identityPath.isEmpty(); }

    // Unsaved changes: a row's pixels, depth or size differ from the file as opened or saved.
    bool isModified() const { return m_modified; }

    // A file starts opening: everything shown about the one before goes (lines, pictures,
    // selection, depth, size), and until its rows arrive nothing is open. Opening an icon file
    // replaces the identity's working copy, so the identity goes until it has opened.
    void beginOpen(const QString &path, DocumentKind kind);
    // The opened file's rows are listed; an icon file becomes the identity.
    void finishOpen(const QStringList &lines);
    // An icon file the editor made is listed: it has no path, and it is unsaved work under the
    // name proposed for it.
    void finishOpenUnsaved(const QStringList &lines, const QString &proposedName);
    // A scalable icon file was read in process: its icons are the rows and the lines.
    void finishOpen(std::shared_ptr<const ScalableIcons> icons);
    // The icons of an open scalable icon file, drawn in process; null for every other kind.
    const std::shared_ptr<const ScalableIcons> &scalableIcons() const { return m_scalableIcons; }
    // The size vector icons are drawn at: the size box's while such an icon is selected.
    QSize drawnSize() const { return m_drawnSize; }
    void setDrawnSize(QSize size);
    // Opening failed: nothing is open; an icon file opened before a multi-bitmap file still lends
    // its identity.
    void failOpen();
    // The document was written to path: that is its file now, with nothing unsaved.
    void markSaved(const QString &path, DocumentKind kind);

    const ProgramFolder &folder() const { return m_folder; }
    BitmapTable &table() { return m_table; }
    const BitmapTable &table() const { return m_table; }
    Pictures &pictures() { return m_pictures; }
    const Pictures &pictures() const { return m_pictures; }

    // The selected list line, -1 for none; selectedRow() is -1 unless it names a row of the table.
    int selectedLine() const { return m_selectedLine; }
    int selectedRow() const { return m_table.isValidRow(m_selectedLine) ? m_selectedLine : -1; }
    int lineCount() const { return m_lineCount; }
    QString workingFile(int row) const { return m_folder.pictureTempFile(row); }

    // Replaces the list lines; nothing is selected afterwards and the depth and size go blank.
    void replaceLines(const QStringList &lines);
    // Selects a line; the window's list follows without choosing it again.
    void selectLine(int line);
    // A row was edited: it is saved anew, and the document has unsaved changes. A read-only
    // document never has any.
    void markRowChanged(int row);

    // The open icon file's own properties; none for other kinds.
    const IconFileProperties &properties() const { return m_properties; }
    IconFileProperties &properties() { return m_properties; }
    // Those read when the file opened: nothing unsaved.
    void setProperties(const IconFileProperties &properties);
    // The user changed the fields or the icon pairs: unsaved changes.
    void markPropertiesChanged();
    // The row's list line is written again from the table.
    void refreshLine(int row);
    // Sets a picture place. A new donor picture has no alpha channel unless its import gives it
    // one afterwards.
    void setPicture(PictureSlot slot, const QImage &image);
    // What the depth and size boxes show of the selected bitmap.
    void showDepth(Depth depth);
    void showDepthCaption(const QString &caption);
    // The depth button shown checked; 0 while none is.
    int shownDepth() const { return m_shownDepth; }
    void showSize(int width, int height);

signals:
    // kind(), path() or identityPath() changed.
    void fileChanged();
    void propertiesChanged();
    void modifiedChanged(bool modified);
    void linesReplaced(const QStringList &lines);
    void lineChanged(int line, const QString &text);
    void lineSelected(int line); // -1: none
    void pictureChanged(pixmora::PictureSlot slot, const QImage &image);
    void depthShown(pixmora::Depth depth);
    void depthCleared();
    void depthCaptionShown(const QString &caption);
    void sizeShown(int width, int height);
    void sizeCleared();
    void drawnSizeChanged(QSize size);

private:
    void setModified(bool modified);
    void clearSelectionDisplay();

    const ProgramFolder m_folder;
    DocumentKind m_kind = DocumentKind::None;
    QString m_path;
    QString m_identityPath;
    QString m_unsavedName;
    IconFileProperties m_properties;
    QString m_openingPath;
    DocumentKind m_openingKind = DocumentKind::None;
    bool m_modified = false;
    BitmapTable m_table;
    Pictures m_pictures;
    int m_selectedLine = -1;
    int m_lineCount = 0;
    int m_shownDepth = 0;
    std::shared_ptr<const ScalableIcons> m_scalableIcons;
    QSize m_drawnSize;
};

} // namespace pixmora
