#include "core/iconfile/IconFileCommands.h"

#include "core/common/UserDialogs.h"
#include "core/pictures/PairImages.h"
#include "core/pictures/PictureFiles.h"
#include "core/pipeline/AlphaCompanions.h"
#include "core/pipeline/CommandFiles.h"
#include "core/pipeline/ConverterCommands.h"
#include "core/pipeline/FileCommands.h"
#include "core/pipeline/ListingParser.h"
#include "core/workspace/Selection.h"
#include "core/workspace/WorkspaceContext.h"
#include "source/SourceWriter.h"

#include <QDir>
#include <QFile>

namespace pixmora {

namespace {

// The working pictures of a new file, packed before its own working files are unpacked.
const QString NewPictureFile = QStringLiteral("NewIconPicture.bmp");
const QString NewMaskFile = QStringLiteral("NewIconMask.bmp");

// Moves a file over another, which goes first; a missing source only removes the target.
bool moveOver(const QString &from, const QString &to)
{
    QFile::remove(to);
    return !QFile::exists(from) || QFile::rename(from, to);
}

} // namespace

IconFileCommands::IconFileCommands(WorkspaceContext &context, FileCommands &files, Selection &selection)
    : m_context(context)
    , m_files(files)
    , m_selection(selection)
{ }

// ---------------------------------------------------------------- a new file

void IconFileCommands::newIconFile()
{
    m_files.afterUnsavedChanges([this] {
        if (const std::optional<NewIconRequest> request = m_context.dialogs->askNewIconFile())
            create(*request);
    });
}

bool IconFileCommands::create(const NewIconRequest &request)
{
    const NewIconFile made(request);
    if (const QString problem = made.problem(); !problem.isEmpty()) {
        m_context.fail(problem);
        return false;
    }
    QImage picture, mask;
    QString error;
    if (!made.makePair(&picture, &mask, &error)) {
        m_context.fail(error);
        return false;
    }
    const ProgramFolder &folder = m_context.document.folder();
    QDir().mkpath(folder.pictureTempFolder());
    const QString picturePath = folder.pictureTempFolder() + QLatin1Char('/') + NewPictureFile;
    const QString maskPath = folder.pictureTempFolder() + QLatin1Char('/') + NewMaskFile;
    if (!m_context.writeFile(picture, picturePath) || !m_context.writeFile(mask, maskPath))
        return false;
    const QString store = workingFile::NewIconStore;
    const QStringList packLines{
        m_context.options.correctedPalette ? QStringLiteral("/pvintra.pal ") + store : store,
        made.pictureDepthOption() + QStringLiteral("PictureTemp\\") + NewPictureFile,
        NewIconFile::maskDepthOption(mask) + QStringLiteral("PictureTemp\\") + NewMaskFile,
    };
    m_files.openMadeIconFile(QString::fromStdString(aiftool::writeSource(made.fields())), packLines,
                             NewIconFile::proposedName(request.caption));
    return true;
}

// ---------------------------------------------------------------- properties

PropertiesSheet IconFileCommands::sheet() const
{
    const IconDocument &document = m_context.document;
    PropertiesSheet sheet{document.properties(), {}};
    const BitmapTable &table = document.table();
    for (int picture = 0; picture < table.count(); picture += 2) {
        const BitmapInfo &row = table.row(picture);
        const QString mask = table.isValidRow(picture + 1) ? depthOption(table.row(picture + 1)).mid(1) : QString();
        sheet.pairs.append({row.size, depthOption(row).mid(1), mask});
    }
    return sheet;
}

void IconFileCommands::editProperties()
{
    const IconDocument &document = m_context.document;
    if (!isIconFileKind(document.kind())) {
        m_context.fail(tr("Свойства есть только у открытого файла иконки (.aif)"));
        return;
    }
    if (const std::optional<PropertiesChange> change = m_context.dialogs->editIconFileProperties(sheet()))
        apply(*change);
}

bool IconFileCommands::apply(const PropertiesChange &change)
{
    IconDocument &document = m_context.document;
    if (!document.properties().isEditable()) {
        m_context.fail(tr("Свойства этого файла не меняются: %1").arg(document.properties().readOnlyReason()));
        return false;
    }
    const int pairsBefore = (document.table().count() + 1) / 2;
    QVector<IconPairEntry> kept;
    QVector<IconPairEntry> added;
    for (const IconPairEntry &pair : change.pairs)
        (pair.existing >= 0 ? kept : added).append(pair);

    aiftool::IconFileFields fields = change.fields;
    const bool fieldsChanged = fields != document.properties().fields();
    const bool pairsChanged = kept.size() != pairsBefore || !added.isEmpty();
    if (!fieldsChanged && !pairsChanged)
        return true;
    if (pairsChanged) {
        if (!removePairs(kept))
            return false;
        for (const IconPairEntry &pair : added) {
            if (!appendPair(pair))
                break;
        }
        document.replaceLines(listLines(document.table()));
    }
    fields.iconCount = static_cast<std::uint16_t>(document.table().count() / 2);
    document.properties().setFields(fields);
    document.markPropertiesChanged();
    if (pairsChanged) {
        // A new pair shows at the end of the list; otherwise the first pair shows.
        const int count = document.table().count();
        if (count == 0) {
            document.setPicture(PictureSlot::Picture, QImage());
            document.setPicture(PictureSlot::Mask, QImage());
        } else {
            m_selection.choose(added.isEmpty() ? 0 : (count - 1) / 2 * 2);
        }
    }
    return true;
}

// The kept pairs close up in their order; their rows keep what they stand for in the opened file.
bool IconFileCommands::removePairs(const QVector<IconPairEntry> &kept)
{
    BitmapTable &table = m_context.document.table();
    const int pairs = (table.count() + 1) / 2;
    QVector<bool> keep(pairs, false);
    int previous = -1;
    for (const IconPairEntry &pair : kept) {
        if (pair.existing <= previous || pair.existing >= pairs) {
            m_context.fail(tr("Иконки не переставляются: их можно только убрать или добавить в конец"));
            return false;
        }
        previous = pair.existing;
        keep[pair.existing] = true;
    }
    const AlphaCompanions companions(m_context.document.folder());
    for (int p = 0; p < pairs; ++p) {
        if (keep[p])
            continue;
        for (int row : {2 * p, 2 * p + 1}) {
            QFile::remove(m_context.document.workingFile(row));
            QFile::remove(companions.path(row));
        }
    }
    int next = 0;
    for (int p = 0; p < pairs; ++p) {
        if (!keep[p])
            continue;
        for (int row : {2 * p, 2 * p + 1}) {
            if (table.isValidRow(row) && !moveWorkingFiles(row, next++))
                return false;
        }
    }
    for (int p = pairs - 1; p >= 0; --p) {
        if (!keep[p])
            table.removeRows(2 * p, 2);
    }
    return true;
}

bool IconFileCommands::moveWorkingFiles(int from, int to)
{
    if (from == to)
        return true;
    const IconDocument &document = m_context.document;
    const AlphaCompanions companions(document.folder());
    if (moveOver(document.workingFile(from), document.workingFile(to)) && moveOver(companions.path(from), companions.path(to)))
        return true;
    m_context.fail(tr("Не удалось переименовать рабочий файл %1").arg(document.workingFile(from)));
    return false;
}

// The picture at the depth of the file's last picture (without alpha), else of the kind's new
// files; the mask at one bit, or grey for halftones.
bool IconFileCommands::appendPair(const IconPairEntry &pair)
{
    BitmapTable &table = m_context.document.table();
    BitmapInfo picture{pair.picture.size(), 24, ColourKind::Colour};
    if (table.count() >= 2) {
        const BitmapInfo &last = table.row((table.count() - 1) / 2 * 2);
        picture.bitsPerPixel = last.bitsPerPixel;
        picture.kind = last.kind == ColourKind::ColourWithAlpha ? ColourKind::Colour : last.kind;
    } else if (m_context.document.properties().fields().layout.epocR5) {
        picture.bitsPerPixel = 8;
    }
    const BitmapInfo mask{pair.mask.size(), hasHalftones(pair.mask) ? 4 : 1, ColourKind::Monochrome};
    table.appendRow(picture);
    if (!m_context.writeWorkingFile(pair.picture, table.count() - 1))
        return false;
    table.appendRow(mask);
    return m_context.writeWorkingFile(pair.mask, table.count() - 1);
}

} // namespace pixmora
