// Parses arbitrary listing text into a bitmap table, then formats every list line, checking the
// table's contract: the count is never negative and no size or depth is negative.
#include "core/common/BitmapTable.h"
#include "core/pipeline/ListingParser.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString listing = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    pixmora::BitmapTable table;
    QString error;
    if (!pixmora::parseListing(listing, table, &error))
        return 0;
    if (table.count() < 0)
        std::abort();
    for (int i = 0; i < table.count(); ++i) {
        const pixmora::BitmapInfo &bitmap = table.row(i);
        if (bitmap.size.width() < 0 || bitmap.size.height() < 0 || bitmap.bitsPerPixel < 0)
            std::abort();
    }
    (void)pixmora::listLines(table);
    return 0;
}
