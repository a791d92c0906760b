#pragma once

#include "core/common/BitmapTable.h"
#include "core/common/ProgramFolder.h"
#include "core/workspace/WorkingFiles.h"
#include "core/workspace/WorkspaceView.h"

namespace pixmora {

// What the workspace commands share: the open file's table, its working files, the pictures,
// the view they report to, and the selected list line.
struct WorkspaceContext
{
    const ProgramFolder &folder;
    BitmapTable &table;
    Pictures &pictures;
    WorkspaceView &view;
    int selectedLine = -1; // -1: nothing selected
    int lineCount = 0;     // lines the list shows

    // The selected line when it names a row of the table, else -1.
    int selectedRow() const { return table.isValidRow(selectedLine) ? selectedLine : -1; }
    QString workingFile(int row) const { return folder.pictureTempFile(row); }

    // Writes a working file, which makes its row a changed one; a failure is shown and gives false.
    bool writeWorkingFile(const QImage &image, int row)
    {
        if (!writeFile(image, workingFile(row)))
            return false;
        table.markChanged(row);
        return true;
    }
    bool writeFile(const QImage &image, const QString &path)
    {
        QString error;
        if (writeBmpFile(image, path, &error))
            return true;
        view.showError(error);
        return false;
    }

    // Sets a picture place and shows it. A new donor picture has no alpha channel unless its
    // import gives it one afterwards.
    void setPicture(PictureSlot slot, const QImage &image)
    {
        pictures.at(slot) = image;
        if (slot == PictureSlot::DonorPicture)
            pictures.donorAlpha = QImage();
        view.showPicture(slot, image);
    }
};

} // namespace pixmora
