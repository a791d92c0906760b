#include "core/pictures/DonorImport.h"

#include "core/pictures/AlphaChannel.h"
#include "core/pictures/PairImages.h"
#include "core/pictures/PictureFiles.h"

namespace pixmora {

bool importDonorPicture(const QString &path, int limit, DonorImport *result, QString *error)
{
    const QImage loaded = readPicture(path, error);
    if (loaded.isNull())
        return false;
    DonorImport import;
    if (loaded.hasAlphaChannel()) {
        const PicturePair pair = splitAlpha(loaded);
        const FittedPicture picture = fitIntoDonorArea(pair.picture, limit);
        import.picture = picture.image;
        import.mask = fitIntoDonorArea(pair.mask, limit).image;
        import.alpha = fitIntoDonorArea(alphaChannel(loaded), limit).image;
        import.reduced = picture.reduced;
    } else {
        const FittedPicture picture = fitIntoDonorArea(loaded, limit);
        import.picture = picture.image;
        import.reduced = picture.reduced;
    }
    *result = import;
    return true;
}

} // namespace pixmora
