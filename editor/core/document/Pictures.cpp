#include "core/document/Pictures.h"

namespace pixmora {

QImage &Pictures::at(PictureSlot slot)
{
    switch (slot) {
    case PictureSlot::Picture:
        return picture;
    case PictureSlot::Mask:
        return mask;
    case PictureSlot::DonorPicture:
        return donorPicture;
    case PictureSlot::DonorMask:
        break;
    }
    return donorMask;
}

} // namespace pixmora
